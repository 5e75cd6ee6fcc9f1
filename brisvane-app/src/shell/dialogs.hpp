#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "brisvane/ui/overlays.hpp"
#include "brisvane/ui/ui.hpp"

// The modal dialogs that several screens share. Each is a value that its owner shows in every frame, and
// drops once it has been answered. Escape and a click beside a dialog cancel it.
namespace brisvane::app {

/// A yes/no question.
struct ConfirmDialog {
    std::string title;
    std::string text;
    std::string confirm_label;
    /// Saying yes deletes something, which the button shows.
    bool destructive = false;
};

enum class ConfirmOutcome : std::uint8_t { Cancelled, Confirmed, Open };

ConfirmOutcome confirm_dialog(ui::Ui& ui, const ConfirmDialog& dialog);

struct MessageDialog {
    std::string title;
    std::string text;
    /// Details, shown in the monospace font.
    std::vector<std::string> lines = {};
    /// A remark after the lines.
    std::optional<std::string> note = {};
};

/// True when the user closed it.
bool message_dialog(ui::Ui& ui, const MessageDialog& dialog);

/// Asks whether the several lines of `preview` are to be pasted.
ConfirmOutcome paste_confirmation(ui::Ui& ui, std::string_view preview);

/// The last row of a dialog: its main button and "Cancel", with the `remarks` that come and go (warnings,
/// errors) at their left, where they move nothing.
ui::DialogChoice dialog_button_row(
    ui::Ui& ui, std::string_view main_label,
    const ui::ButtonOptions& main_options = {.kind = ui::ButtonKind::Primary}, ui::Content remarks = [] {});

/// The errors that a dialog lists under its fields: none until a Save (or Generate) finds some, and from
/// then on found again whenever the fields differ from those they were found in, so that an error goes as
/// soon as what it is about is changed, removed or hidden, and follows its row when a row above it goes.
/// `Fields` is what the check reads, or what stands for it, such as a count of a secret field's edits.
template <class Fields, class Error>
class FormErrors {
public:
    /// The check of a Save: `find` gives what it finds in `fields`; true when it finds nothing, and the
    /// save may go ahead.
    template <class Find>
    bool check(Fields fields, Find&& find) {
        shown_ = std::forward<Find>(find)(std::as_const(fields));
        checked_ = std::move(fields);
        ++checks_;
        checking_ = checking_ || !shown_.empty();
        return shown_.empty();
    }

    /// In every frame before the errors are drawn. Once a check has found errors, `fields` gives the
    /// fields as they are now (a value or a reference), and they are checked again if they have changed.
    template <class Current, class Find>
    void refresh(Current&& fields, Find&& find) {
        if (!checking_) return;
        decltype(auto) now = std::forward<Current>(fields)();
        if (now != checked_) check(Fields(now), std::forward<Find>(find));
    }

    [[nodiscard]] const std::vector<Error>& shown() const { return shown_; }
    /// How many times the fields have been checked.
    [[nodiscard]] std::uint64_t checks() const { return checks_; }

private:
    std::vector<Error> shown_;
    Fields checked_ = {};
    std::uint64_t checks_ = 0;
    bool checking_ = false;
};

/// What a frame of such a dialog comes to, given its button row's choice and whether it was dismissed.
ConfirmOutcome dialog_outcome(ui::DialogChoice choice, bool dismissed);

}  // namespace brisvane::app

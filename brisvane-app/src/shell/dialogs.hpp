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
/// then on found again in every frame, so that an error goes as soon as what it is about is changed,
/// removed or hidden, and follows its row when a row above it goes.
template <class Error>
class FormErrors {
public:
    /// What the check of a Save found; true when there is nothing, and the save may go ahead.
    bool found(std::vector<Error> errors) {
        shown_ = std::move(errors);
        checking_ = checking_ || !shown_.empty();
        return shown_.empty();
    }

    /// In every frame before the errors are drawn: `check` gives what it finds in the fields as they are.
    template <class Check>
    void refresh(Check&& check) {
        if (checking_) shown_ = check();
    }

    [[nodiscard]] const std::vector<Error>& shown() const { return shown_; }
    /// Whether a check has found errors, from when on they are to be found again in every frame.
    [[nodiscard]] bool checking() const { return checking_; }

private:
    std::vector<Error> shown_;
    bool checking_ = false;
};

/// What a frame of such a dialog comes to, given its button row's choice and whether it was dismissed.
ConfirmOutcome dialog_outcome(ui::DialogChoice choice, bool dismissed);

}  // namespace brisvane::app

/*
 * Draws the shared modal dialogs and turns what happened in a frame into an outcome. Each function
 * keeps nothing between frames: the content sets a local variable while `modal` runs, and this is
 * then combined with whether the dialog was dismissed. `dialog_outcome` makes that combination for
 * the dialogs that ask something, while a message only reports that it is over.
 */
#include "shell/dialogs.hpp"

#include "brisvane/ui/widgets.hpp"
#include "text/common.hpp"
#include "text/session.hpp"

namespace brisvane::app {

namespace {

constexpr float CONFIRM_WIDTH = 520;
constexpr float MESSAGE_WIDTH = 640;
constexpr float PASTE_PREVIEW_HEIGHT = 320;

}  // namespace

ConfirmOutcome confirm_dialog(ui::Ui& ui, const ConfirmDialog& dialog) {
    auto choice = ui::DialogChoice::None;
    const bool dismissed = modal(ui, "brisvane-confirm-dialog", {dialog.title, CONFIRM_WIDTH}, [&] {
        // Only the text scrolls. The buttons lie outside the area, so a long list of sessions does
        // not push them away.
        scroll_area(ui, "question", [&] { label(ui, dialog.text); });
        const auto kind = dialog.destructive ? ui::ButtonKind::Danger : ui::ButtonKind::Primary;
        choice = dialog_button_row(ui, dialog.confirm_label, {.kind = kind});
    });
    return dialog_outcome(choice, dismissed);
}

bool message_dialog(ui::Ui& ui, const MessageDialog& dialog) {
    bool closed = false;
    const bool dismissed = modal(ui, "brisvane-message-dialog", {dialog.title, MESSAGE_WIDTH}, [&] {
        scroll_area(ui, "message", [&] {
            label(ui, dialog.text, {.selectable = true});
            for (const std::string& line : dialog.lines) monospace_label(ui, line);
            if (dialog.note) label(ui, *dialog.note);
        });
        // `closed` is captured by reference through both lambdas and is set in the frame of the
        // click.
        button_row(ui, [&] { closed = primary_button(ui, text::CLOSE).clicked; });
    });
    return closed || dismissed;
}

ConfirmOutcome paste_confirmation(ui::Ui& ui, std::string_view preview) {
    auto choice = ui::DialogChoice::None;
    const bool dismissed = modal(ui, "brisvane-paste-dialog", {text::PASTE_LINES_TITLE, MESSAGE_WIDTH}, [&] {
        label(ui, text::PASTE_LINES_WARNING);
        // A long paste scrolls inside this height, with the warning and the buttons outside it.
        scroll_area(ui, "preview", {.max_height = PASTE_PREVIEW_HEIGHT, .framed = true},
                    [&] { monospace_label(ui, preview); });
        choice = dialog_button_row(ui, text::PASTE);
    });
    return dialog_outcome(choice, dismissed);
}

ui::DialogChoice dialog_button_row(ui::Ui& ui, std::string_view main_label,
                                   const ui::ButtonOptions& main_options, ui::Content remarks) {
    return dialog_buttons(ui, main_label, text::CANCEL, main_options, remarks);
}

ConfirmOutcome dialog_outcome(ui::DialogChoice choice, bool dismissed) {
    // The main button is tested first, so a click on it counts even if the dialog was dismissed in
    // the same frame. `None` gives `Cancelled` when dismissed and `Open` otherwise.
    if (choice == ui::DialogChoice::Main) return ConfirmOutcome::Confirmed;
    return choice == ui::DialogChoice::Cancel || dismissed ? ConfirmOutcome::Cancelled : ConfirmOutcome::Open;
}

}  // namespace brisvane::app

/*
 * Draws the modal that edits a tab's name in place, and separately turns typed text into a usable
 * name. The dialog itself neither checks the text nor renames the tab.
 */
#include "shell/rename_tab_dialog.hpp"

#include "brisvane/base/text.hpp"
#include "brisvane/config/saved_workspace.hpp"
#include "brisvane/ui/widgets.hpp"
#include "text/common.hpp"
#include "text/shell.hpp"

namespace brisvane::app {

ConfirmOutcome rename_tab_dialog(ui::Ui& ui, RenameTabDialog& dialog) {
    auto choice = ui::DialogChoice::None;
    const bool dismissed =
        modal(ui, "brisvane-rename-tab", {.title = text::RENAME_TAB_TITLE, .width = 420}, [&] {
            label(ui, text::NAME);
            text_field(ui, dialog.name,
                       {.max_characters = config::MAX_TAB_NAME_CHARACTERS, .auto_focus = true});
            weak_label(ui, text::RENAME_TAB_NOTE);
            choice = dialog_button_row(ui, text::RENAME);
        });
    return dialog_outcome(choice, dismissed);
}

std::optional<std::string> tab_name_from(std::string_view typed) {
    const std::string_view name = trim(typed);
    // Checked after trimming, so "  db  " gives "db", but a control character left inside refuses
    // the whole text instead of being stripped.
    if (name.empty() || contains_character(name, is_control)) return std::nullopt;
    return std::string(name);
}

}  // namespace brisvane::app

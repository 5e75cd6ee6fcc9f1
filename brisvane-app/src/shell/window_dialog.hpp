#pragma once

#include <cstdint>
#include <variant>

#include "launcher/folder_editor.hpp"
#include "launcher/import_dialog.hpp"
#include "launcher/profile_editor.hpp"
#include "settings/help_window.hpp"
#include "settings/settings_form.hpp"
#include "shell/dialogs.hpp"
#include "shell/ids.hpp"
#include "shell/rename_tab_dialog.hpp"
#include "tools/keygen_dialog.hpp"
#include "tools/known_hosts_manager.hpp"

namespace brisvane::app {

enum class ConfirmPurpose : std::uint8_t { CloseTab, CloseWindow, Quit };

/// The question before sessions are disconnected.
struct CloseConfirmation {
    ConfirmPurpose purpose = ConfirmPurpose::Quit;
    ConfirmDialog question;
    /// For `CloseTab`.
    TabId tab{};
};

/// The one modal dialog that a window can show. Each kind is drawn, and its outcome carried out, by its
/// overload of `show_dialog` in dialog_slot.cpp.
using WindowDialog =
    std::variant<MessageDialog, CloseConfirmation, RenameTabDialog, SettingsForm, ProfileEditorState,
                 FolderEditorState, ImportDialogState, HelpPage, KeygenDialog, KnownHostsManager>;

/// Whether the dialog edits something that all windows share, so that only one such may be open.
inline bool is_exclusive(const WindowDialog& dialog) {
    return !std::holds_alternative<MessageDialog>(dialog) &&
           !std::holds_alternative<CloseConfirmation>(dialog) &&
           !std::holds_alternative<RenameTabDialog>(dialog) && !std::holds_alternative<HelpPage>(dialog) &&
           !std::holds_alternative<KeygenDialog>(dialog);
}

}  // namespace brisvane::app

#pragma once

#include "brisvane/config/app_config.hpp"
#include "brisvane/config/profile_list.hpp"
#include "settings/save_refusal.hpp"
#include "shell/dialogs.hpp"

namespace brisvane::app {

/// The defaults of a folder as they are being edited.
struct FolderEditorState {
    /// The working copy. The user and the background are written back by `edited_folder_settings`.
    config::FolderSettings working_settings;
    std::string user_text;
    bool use_background = false;
    config::Background background;
    FormErrors<config::FolderSettings, config::Issue> issues;
    SaveRefusal refusal;
};

FolderEditorState new_folder_editor(const std::string& path, const config::ProfileList& list,
                                    const config::AppConfig& settings);

/// The settings that the fields describe.
config::FolderSettings edited_folder_settings(const FolderEditorState& editor);

/// `Confirmed` when the user saves and `edited_folder_settings` are valid.
ConfirmOutcome folder_editor(ui::Ui& ui, FolderEditorState& editor, const BackgroundServices& services);

}  // namespace brisvane::app

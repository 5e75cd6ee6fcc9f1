#pragma once

// Carries out what the user decides on the connections screen and in its editors. A refusal or a failure
// changes nothing, and is shown in the window.

#include "launcher/launcher_action.hpp"
#include "shell/app_state.hpp"

namespace brisvane::app {

/// A connection takes the place of the screen in `tab`.
void apply_launcher_action(AppState& app, WindowId window, TabId tab, const LauncherAction& action);

void store_edited_profile(AppState& app, WindowId window, const ProfileEditorState& editor);

void store_folder_settings(AppState& app, WindowId window, config::FolderSettings settings);

}  // namespace brisvane::app

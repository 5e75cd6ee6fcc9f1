#pragma once

// Carries out what the user decides on the connections screen and in its editors. A refusal or a failure
// changes nothing, and is shown in the window.

#include "launcher/launcher_action.hpp"
#include "shell/app_state.hpp"

namespace brisvane::app {

/// A connection takes the place of the screen in `tab`.
void apply_launcher_action(AppState& app, WindowId window, TabId tab, const LauncherAction& action);

// These two tell whether the editor is done with: false when it stays open, because the picture that it
// names cannot be used, and shows why.
bool store_edited_profile(AppState& app, WindowId window, ProfileEditorState& editor);
bool store_folder_settings(AppState& app, WindowId window, FolderEditorState& editor);

}  // namespace brisvane::app

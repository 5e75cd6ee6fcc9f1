#pragma once

#include <optional>

#include "brisvane/config/export.hpp"
#include "settings/save_refusal.hpp"
#include "shell/app_state.hpp"

// Each of these tells whether it succeeded. One that fails changes nothing, and shows "Saving failed" with
// the reason in `window`.
namespace brisvane::app {

/// Writes config.toml, and makes the running program follow the new settings.
bool save_settings(AppState& app, WindowId window, config::AppConfig settings);

/// Writes profiles.toml, and makes `list` the program's list.
bool save_profiles(AppState& app, WindowId window, config::ProfileList list);

/// Before an edit is saved: why the picture that `edited` names cannot be brought into the configuration
/// folder, found without copying it; nothing when it can, or when the background still names
/// `previous_image`. The save copies the picture once it knows that it goes ahead.
std::optional<RefusedPicture> refused_picture(const AppState& app, const config::Background& edited,
                                              const std::optional<Path>& previous_image);

/// What keeps a dialog's Save of `settings` from going ahead, found without writing anything: the picture
/// that their background names, unless it is the one in use, then config.toml.
SaveRefusal settings_refusal(const AppState& app, const config::AppConfig& settings);

/// The same for `list`, given what `refused_picture` found of the background that the dialog edits.
SaveRefusal profiles_refusal(const AppState& app, const config::ProfileList& list,
                             std::optional<RefusedPicture> picture);

/// Adds the profiles, folders and folder settings of `import` that are new, takes its settings if
/// `replace_settings`, and tells the user on the connections screen. Where one of the two files would be
/// refused, neither is written, and the window says why.
bool apply_import(AppState& app, WindowId window, const config::ExportFile& import, bool replace_settings);

}  // namespace brisvane::app

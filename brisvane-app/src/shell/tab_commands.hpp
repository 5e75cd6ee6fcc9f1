#pragma once

#include <optional>

#include "shell/app_state.hpp"

// What menus, shortcuts and screens do to tabs. An id that names nothing is ignored.
namespace brisvane::app {

/// Starts a session in place of the tab's content; the tab keeps its name. When the target cannot be opened,
/// the tab stays as it is and its window shows why.
void open_session_tab(AppState& app, TabId tab, session::SessionTarget target);

/// Opens the target of a restored tab, or of a session that has ended, in the same tab.
void reconnect_tab(AppState& app, TabId tab);

/// Starts to play a recording, for a tab of `window`.
PlaybackTab new_playback_content(AppState& app, WindowId window, Path file,
                                 std::shared_ptr<const record::TtyrecRecording> recording);

/// Plays a recording in a new tab.
void open_playback_tab(AppState& app, WindowId window, Path file,
                       std::shared_ptr<const record::TtyrecRecording> recording);

/// Opens the same again in a new tab of the same window.
void duplicate_tab(AppState& app, TabId tab);

void open_rename_tab_dialog(AppState& app, TabId tab);

/// The new window is sized so that the tab's terminal keeps its grid. A window's only tab stays.
void move_tab_to_new_window(AppState& app, TabId tab, std::optional<ui::DesktopPoint> position = {});

/// Also brings `target` to the front.
void move_tab_between_windows(AppState& app, TabId tab, WindowId target);

}  // namespace brisvane::app

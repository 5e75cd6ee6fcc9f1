#pragma once

#include "session/terminal_painter.hpp"
#include "shell/app_state.hpp"

namespace brisvane::app {

/// What lies behind the terminal of a session in this frame: the background of its profile as that is
/// stored now, or of the profile's folder, or of the settings.
TerminalBackdrop session_backdrop(AppState& app, const session::SessionTarget& target, bool window_focused);

/// Tells the user of the pictures that have failed to load since the last call.
void report_background_failures(AppState& app, WindowId window);

}  // namespace brisvane::app

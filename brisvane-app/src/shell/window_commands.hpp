#pragma once

#include "shell/app_state.hpp"
#include "shell/menu_action.hpp"

namespace brisvane::app {

/// Carries out a command for a window, which may be gone afterwards. A command that does not suit its tab
/// does nothing.
void run_window_command(AppState& app, WindowState& window, const WindowCommand& command);

}  // namespace brisvane::app

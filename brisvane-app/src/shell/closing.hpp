#pragma once

#include "shell/app_state.hpp"

// Closing a tab, a window or the program. Each asks first when it would disconnect a session.
namespace brisvane::app {

void confirm_close_tab(AppState& app, TabId tab);

/// Closing the first window quits the program. A window that shows a dialog stays open.
void confirm_close_window(AppState& app, WindowId window);

/// Does what the user has agreed to in `window`.
void carry_out_close(AppState& app, WindowId window, const CloseConfirmation& confirmation);

}  // namespace brisvane::app

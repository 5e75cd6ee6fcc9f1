#pragma once

#include "shell/app_state.hpp"

namespace brisvane::app {

/// The frame around a window whose active tab has a weak connection.
inline constexpr float WARNING_FRAME_WIDTH = 3;

/// Applies what the sessions of the window's tabs have reported, whether their tabs are in view or not.
void pump_tabs(AppState& app, ui::Ui& ui, const WindowState& window);

/// Draws the screen of the window's active tab in the room that is left, and carries out what it asks for.
void show_active_tab(AppState& app, ui::Ui& ui, WindowState& window);

}  // namespace brisvane::app

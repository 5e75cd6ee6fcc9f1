#pragma once

#include <string>

#include "brisvane/base/result.hpp"
#include "shell/app_state.hpp"

// A native window exists for exactly as long as the workspace holds its window.
namespace brisvane::app {

/// The error is the window system's own text.
Result<void, std::string> open_native_window(AppState& app, const WindowState& window);

/// Opens and closes native windows until they are those of the workspace. The tabs of a window that cannot
/// be opened go to the first one, which says why.
void sync_native_windows(AppState& app);

/// Notes where the native window is. A restored window whose monitor has changed is moved into view, once.
void track_geometry(WindowState& window, ui::Window& native);

void bring_to_front(AppState& app, WindowId window);

}  // namespace brisvane::app

#pragma once

#include "shell/app_state.hpp"

// The commands that begin by asking for a file. Cancelling the picker does nothing; a failure is shown in
// the window.
namespace brisvane::app {

void play_recording(AppState& app, WindowId window);

void export_settings(AppState& app, WindowState& window);

}  // namespace brisvane::app

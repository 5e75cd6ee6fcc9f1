#pragma once

#include "shell/app_state.hpp"

// The commands that begin by asking for a file. Cancelling the picker does nothing; a failure is shown in
// the window.
namespace brisvane::app {

void play_recording(AppState& app, WindowId window);

void export_settings(AppState& app, WindowState& window);

/// Opens the review of an export file; nothing changes before the user agrees.
void import_settings(AppState& app, WindowId window);

}  // namespace brisvane::app

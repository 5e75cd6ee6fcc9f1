#pragma once

#include "shell/app_state.hpp"

namespace brisvane::app {

/// One frame of `ui`'s window: its menu bar, tab strip, active tab and dialog.
void show_window(AppState& app, ui::Ui& ui);

}  // namespace brisvane::app

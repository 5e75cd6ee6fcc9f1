#pragma once

#include "shell/app_state.hpp"

// How the running program follows `app.config`.
namespace brisvane::app {

void apply_language(AppState& app);

/// Brings the language, the fonts, the notifications and all terminals in line after a save in `window`,
/// whose connections screen is told of anything that did not work.
void apply_changed_settings(AppState& app, WindowId window, const config::AppConfig& previous);

}  // namespace brisvane::app

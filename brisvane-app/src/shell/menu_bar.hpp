#pragma once

#include <optional>

#include "brisvane/config/app_config.hpp"
#include "brisvane/ui/ui.hpp"
#include "shell/menu_action.hpp"
#include "shell/window_model.hpp"

namespace brisvane::app {

/// The six titles and whichever menu is open, for a row. It gives the entry that was chosen.
std::optional<WindowCommand> show_menu_bar(ui::Ui& ui, const WindowModel& model,
                                           const config::KeyboardConfig& keyboard);

}  // namespace brisvane::app

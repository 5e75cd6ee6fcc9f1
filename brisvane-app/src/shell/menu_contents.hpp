#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "shell/menu_action.hpp"
#include "shell/window_model.hpp"

namespace brisvane::app {

/// In the order of the menu bar.
enum class Menu : std::uint8_t { File, Edit, Connection, Tools, Window, Help };

struct MenuEntry {
    /// It may point into the model.
    std::string_view label;
    WindowCommand command;
    bool enabled = true;
    bool checked = false;
};

/// Entries that no separator comes between.
using MenuGroup = std::vector<MenuEntry>;

std::vector<MenuGroup> menu_contents(Menu menu, const WindowModel& model);

}  // namespace brisvane::app

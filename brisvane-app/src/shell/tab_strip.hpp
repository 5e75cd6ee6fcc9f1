#pragma once

#include <cstddef>
#include <optional>
#include <variant>

#include "brisvane/ui/ui.hpp"
#include "shell/menu_action.hpp"
#include "shell/window_model.hpp"

namespace brisvane::app {

/// A tab was dragged along the strip.
struct ReorderTab {
    TabId tab{};
    std::size_t position = 0;
};

/// A tab was dragged off the strip, and let go at a point in or beyond the window.
struct DragOut {
    TabId tab{};
    ui::Point point;
};

using TabStripAction = std::variant<WindowCommand, ReorderTab, DragOut>;

/// The tabs with their context menus, and the new-tab button. It changes nothing itself.
std::optional<TabStripAction> show_tab_strip(ui::Ui& ui, const WindowModel& model);

}  // namespace brisvane::app

#pragma once

#include <optional>
#include <string_view>

#include "brisvane/ui/input.hpp"
#include "shell/menu_action.hpp"

namespace brisvane::app {

struct TabShortcut {
    MenuAction action;
    /// False for the repeats of a held key that acts only once. They still reach no screen.
    bool acts = true;
};

/// The tab shortcut that the event is a key press of, if any.
std::optional<TabShortcut> tab_shortcut_for_key(const ui::Event& event);

/// The keys that a menu shows beside the action; empty when it has none.
std::string_view shortcut_label(MenuAction action);

}  // namespace brisvane::app

#pragma once

// A menu holds `menu_item`s, `submenu`s and `separator`s, and its content runs only while it is open.
// Choosing an item closes all menus. The arrow keys, Enter and Escape work in every one.

#include <cstddef>
#include <optional>
#include <span>

#include "brisvane/ui/layout.hpp"

namespace brisvane::ui {

struct MenuItemOptions {
    bool enabled = true;
    bool checked = false;
    /// Only shown, at the right.
    std::string_view shortcut;
};

/// True when it is chosen.
bool menu_item(Ui& ui, std::string_view label, const MenuItemOptions& options = {});
void submenu(Ui& ui, std::string_view label, Content content);
void submenu(Ui& ui, std::string_view label, bool enabled, Content content);

/// Opens on a right click on `widget`, and on the menu key or Shift+F10 while it has the focus. True while
/// open.
bool context_menu(Ui& ui, const Response& widget, Content content);

struct MenuTitle {
    std::string_view title;
    /// The letter that opens it.
    Key key = Key::Other;
};

struct MenuBarOptions {
    bool f10_opens = true;
    /// Alt+letter opens a menu at once. Otherwise that is left to the screens.
    bool alt_letter_opens = false;
};

/// The titles of a menu bar, for a `row`; `draw_menu` fills the open menu. It takes its keys from the
/// input, so draw it first: Alt alone or F10 highlights a title, then Left and Right move, a letter,
/// Down, Enter or Space opens, and any other key leaves. Disabled or blocked, it takes no keys.
void menu_bar(Ui& ui, std::span<const MenuTitle> titles, const MenuBarOptions& options,
              FunctionRef<void(std::size_t index)> draw_menu);

struct ComboOptions {
    /// Its name, found as for the fields of fields.hpp.
    std::string_view label;
    /// Never more than is left.
    float width = 240;
};

/// A drop-down list that shows `current` while closed. Fill it with `menu_item`s, the current one checked.
Response combo(Ui& ui, std::string_view current, const ComboOptions& options, Content content);

/// The same over fixed choices; see `changed`.
Response combo(Ui& ui, std::span<const std::string_view> choices, std::size_t& current,
               const ComboOptions& options = {});

}  // namespace brisvane::ui

/*
 * Draws the row of menu titles and, for the open menu, the groups from menu_contents with
 * separators between them. A chosen entry is only handed back as a command; carrying it out is
 * left to the caller.
 */
#include "shell/menu_bar.hpp"

#include <array>
#include <utility>

#include "brisvane/ui/widgets.hpp"
#include "shell/menu_contents.hpp"
#include "shell/tab_shortcuts.hpp"
#include "text/menus.hpp"

namespace brisvane::app {

std::optional<WindowCommand> show_menu_bar(ui::Ui& ui, const WindowModel& model,
                                           const config::KeyboardConfig& keyboard) {
    // The order has to match the enumerators of Menu, because a title's index is cast to a Menu
    // below: index 2 must be Connection.
    const std::array<ui::MenuTitle, 6> titles{{
        {text::FILE_MENU, ui::Key::F},
        {text::EDIT_MENU, ui::Key::E},
        {text::CONNECTION_MENU, ui::Key::C},
        {text::TOOLS_MENU, ui::Key::T},
        {text::WINDOW_MENU, ui::Key::W},
        {text::HELP_MENU, ui::Key::H},
    }};
    const ui::MenuBarOptions options{.f10_opens = keyboard.f10_opens_menu,
                                     .alt_letter_opens = keyboard.menu_keys == config::MenuKeys::AltLetter};
    std::optional<WindowCommand> chosen;
    menu_bar(ui, titles, options, [&](std::size_t index) {
        bool first = true;
        for (const MenuGroup& group : menu_contents(static_cast<Menu>(index), model)) {
            // True only for the first group, so three groups get two separators.
            if (!std::exchange(first, false)) separator(ui);
            for (const MenuEntry& entry : group) {
                if (menu_item(ui, entry.label,
                              {entry.enabled, entry.checked, shortcut_label(entry.command.action)})) {
                    chosen = entry.command;
                }
            }
        }
    });
    return chosen;
}

}  // namespace brisvane::app

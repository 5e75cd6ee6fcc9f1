#include "shell/tab_shortcuts.hpp"

#include <algorithm>
#include <array>

#include "text/menus.hpp"

namespace brisvane::app {

namespace {

using ui::Key;

struct Binding {
    MenuAction action;
    text::Text label;
    Key key;
    ui::Modifiers modifiers;
    bool repeats;
};

constexpr std::array<Binding, 7> BINDINGS{{
    {MenuAction::NewTab, text::SHORTCUT_NEW_TAB, Key::T, ui::CTRL_SHIFT, false},
    {MenuAction::CloseTab, text::SHORTCUT_CLOSE_TAB, Key::W, ui::CTRL_SHIFT, false},
    {MenuAction::NextTab, text::SHORTCUT_NEXT_TAB, Key::Tab, ui::CTRL, true},
    {MenuAction::PreviousTab, text::SHORTCUT_PREVIOUS_TAB, Key::Tab, ui::CTRL_SHIFT, true},
    {MenuAction::MoveTabLeft, text::SHORTCUT_MOVE_TAB_LEFT, Key::PageUp, ui::CTRL_SHIFT, true},
    {MenuAction::MoveTabRight, text::SHORTCUT_MOVE_TAB_RIGHT, Key::PageDown, ui::CTRL_SHIFT, true},
    {MenuAction::MoveTabToNewWindow, text::SHORTCUT_MOVE_TAB_TO_NEW_WINDOW, Key::D, ui::CTRL_SHIFT, false},
}};

}  // namespace

std::optional<TabShortcut> tab_shortcut_for_key(const ui::Event& event) {
    const auto* key = std::get_if<ui::KeyEvent>(&event);
    if (!key || !key->pressed) return std::nullopt;
    for (const Binding& binding : BINDINGS) {
        if (binding.key == key->key && binding.modifiers == key->modifiers) {
            return TabShortcut{binding.action, binding.repeats || !key->repeat};
        }
    }
    return std::nullopt;
}

std::string_view shortcut_label(MenuAction action) {
    // The terminal view reads these two itself.
    if (action == MenuAction::Copy) return text::SHORTCUT_COPY;
    if (action == MenuAction::Paste) return text::SHORTCUT_PASTE;
    const auto* binding = std::ranges::find(BINDINGS, action, &Binding::action);
    return binding == BINDINGS.end() ? "" : binding->label.view();
}

}  // namespace brisvane::app

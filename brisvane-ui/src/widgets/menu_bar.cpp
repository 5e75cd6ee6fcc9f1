/*
 * Runs a menu bar for pointer and keyboard. Each frame it finds which title's popup is open, lets
 * MenuKeys go through the input events and decide what to open, close or highlight, and then draws
 * the titles and shows their popups. The state kept between frames covers only the highlight and a
 * lone Alt; whether a menu is open is asked of the popups, under the same ids that the titles
 * carry.
 */
#include <algorithm>
#include <utility>

#include "brisvane/base/match.hpp"
#include "brisvane/ui/menus.hpp"
#include "widgets/parts.hpp"
#include "widgets/popup.hpp"

namespace brisvane::ui {
namespace {

using detail::Popup;

constexpr float MIN_MENU_WIDTH = 200;

struct MenuBarState {
    /// The title that the keyboard is on, while no menu is open.
    std::optional<std::size_t> highlight;
    /// Alt went down by itself, and nothing has happened since.
    bool alt_alone = false;
};

/// Follows one frame's events and decides which menu they open or close.
class MenuKeys {
public:
    MenuKeys(MenuBarState& state, std::span<const MenuTitle> titles, const MenuBarOptions& options,
             bool menu_open)
        : state_(&state), titles_(titles), options_(options), menu_open_(menu_open) {}

    /// True if the event is used up.
    bool take(const Event& event) {
        // The wheel, a pointer press and a loss of focus change the state but are not used up.
        // Turning the wheel while Alt is down keeps the release of Alt from toggling the bar.
        return match(
            event, [&](const KeyEvent& key) { return take_key(key); },
            [&](const TextEvent&) { return state_->highlight.has_value(); },
            [&](const WheelEvent&) { return state_->alt_alone = false; },
            [&](const PointerButtonEvent& button) { return leave_if(button.pressed); },
            [&](const FocusEvent& focus) { return leave_if(!focus.focused); },
            [](const auto&) { return false; });
    }

    std::optional<std::size_t> to_open;
    bool close = false;

private:
    bool leave_if(bool leave) {
        if (leave) *state_ = {};
        return false;
    }

    void toggle() {
        // An open menu closes, an existing highlight goes out, and otherwise the first title is
        // highlighted.
        close = menu_open_;
        state_->highlight = menu_open_ || state_->highlight ? std::nullopt : std::optional<std::size_t>(0);
    }

    [[nodiscard]] std::optional<std::size_t> menu_for(Key key) const {
        const auto found = std::ranges::find(titles_, key, &MenuTitle::key);
        // Key::Other opens nothing, even where a title carries it.
        if (key == Key::Other || found == titles_.end()) return std::nullopt;
        return found - titles_.begin();
    }

    bool take_key(const KeyEvent& key) {
        if (key.key == Key::Alt) {
            // Only a fresh press without other modifiers counts. Another key pressed before the
            // release clears the mark, so Alt with a letter does not toggle the bar as well.
            if (key.pressed && !key.repeat) state_->alt_alone = key.modifiers == ALT;
            if (!key.pressed && std::exchange(state_->alt_alone, false)) toggle();
            return false;
        }
        if (!key.pressed) return false;
        state_->alt_alone = false;
        // A modifier pressed by itself must not end the highlight, since a menu's key is also
        // accepted with Shift.
        if (key.key == Key::Shift || key.key == Key::Ctrl || key.key == Key::Meta) return false;
        if (key.key == Key::F10 && key.modifiers == PLAIN && options_.f10_opens) {
            // While F10 is held down, its repeats are used up but do not toggle again.
            if (!key.repeat) toggle();
            return true;
        }
        if (state_->highlight) {
            move_or_open(key, *state_->highlight);
            return true;
        }
        if (options_.alt_letter_opens && key.modifiers == ALT) to_open = menu_for(key.key);
        return to_open.has_value() || menu_open_;
    }

    void move_or_open(const KeyEvent& key, std::size_t highlight) {
        // Cleared first, so that a key which does not set it again ends the highlight. With 3
        // titles, Left from 0 gives (0 + 3 - 1) % 3 = 2; adding the size first keeps the unsigned
        // value from wrapping.
        state_->highlight.reset();
        if (key.modifiers == PLAIN || key.modifiers == SHIFT) to_open = menu_for(key.key);
        if (key.modifiers != PLAIN) return;
        if (key.key == Key::Down || key.key == Key::Enter || key.key == Key::Space) to_open = highlight;
        if (key.key == Key::Left) state_->highlight = (highlight + titles_.size() - 1) % titles_.size();
        if (key.key == Key::Right) state_->highlight = (highlight + 1) % titles_.size();
    }

    MenuBarState* state_;
    std::span<const MenuTitle> titles_;
    MenuBarOptions options_;
    bool menu_open_;
};

Response draw_title(Ui& ui, std::string_view title, Id id, bool open, bool highlighted) {
    const Painter painter = ui.painter();
    const Rect rect = ui.allocate({painter.line_width(title) + 2 * theme::GAP, theme::ROW_HEIGHT - 2});
    const Response response = ui.interact(rect, {.role = Role::MenuTitle,
                                                 .label = title,
                                                 .sense = {.click = true},
                                                 .selected = highlighted,
                                                 .expanded = open,
                                                 .id = id});
    if (highlighted || open) {
        painter.fill(rect, highlighted ? theme::ACCENT : theme::PRESSED, theme::RADIUS);
    } else {
        detail::paint_hover(painter, response);
    }
    painter.text_in(rect, title, {.color = highlighted ? theme::STRONG_TEXT : theme::TEXT}, Align::Center);
    return response;
}

}  // namespace

void menu_bar(Ui& ui, std::span<const MenuTitle> titles, const MenuBarOptions& options,
              FunctionRef<void(std::size_t)> draw_menu) {
    detail::Context& context = ui.context();
    const Id id = ui.make_id("menu bar");
    auto& state = ui.state<MenuBarState>(id);
    std::optional<std::size_t> open;
    for (std::size_t index = 0; index < titles.size(); ++index) {
        if (context.popups.find(id.with(index), 0)) open = index;
    }

    MenuKeys keys(state, titles, options, open.has_value());
    // The test for titles also keeps MenuKeys from taking a remainder by zero. A bar that is
    // disabled or blocked forgets its highlight and a pending Alt.
    if (ui.enabled() && !ui.blocked() && !titles.empty()) {
        ui.input().take_if([&](const Event& event) { return keys.take(event); });
    } else {
        state = {};
    }
    if (keys.close) context.popups.close_all();
    // Comes after the keys, so it overrides the menu they chose. From title 0 of 4, a sideways
    // step of -1 gives 3.
    if (open && context.popups.sideways() != 0)
        keys.to_open = (*open + titles.size() + context.popups.sideways()) % titles.size();
    if (open) state.highlight.reset();

    row(ui, {.gap = 2, .height = context.scope.layout->band().value_or(theme::CONTROL_HEIGHT)}, [&] {
        for (std::size_t index = 0; index < titles.size(); ++index) {
            const Response title =
                draw_title(ui, titles[index].title, id.with(index), open == index, state.highlight == index);
            // The pointer opens a menu on the press, without waiting for the click. A click from
            // elsewhere opens it at the first item, as the keys do.
            const bool pressed = title.held && context.pointer.pressed();
            // Movement is required, so that a pointer resting on another title does not take the
            // menu back after the keyboard has moved it on.
            const bool slid_onto =
                open && open != index && title.contains_pointer && context.pointer.movement() != Point{};
            if (keys.to_open == index || (title.clicked && !title.clicked_by_pointer)) {
                detail::open_popup(ui, title.id, title.rect, Popup::Start::AtFirstItem);
            } else if (pressed || slid_onto) {
                detail::open_popup(ui, title.id, title.rect, Popup::Start::Nowhere);
            }
            detail::show_popup(ui, title.id, detail::PopupSide::Below, MIN_MENU_WIDTH,
                               [&] { draw_menu(index); });
        }
    });
}

}  // namespace brisvane::ui

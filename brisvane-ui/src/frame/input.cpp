#include "brisvane/ui/input.hpp"

#include "brisvane/base/match.hpp"

namespace brisvane::ui {

void Input::take_if(FunctionRef<bool(const Event&)> wanted) {
    std::erase_if(events_, wanted);
}

bool Input::take_key(Key key, Modifiers modifiers) {
    return std::erase_if(events_, [&](const Event& event) {
               const auto* press = std::get_if<KeyEvent>(&event);
               return press && press->pressed && press->key == key && press->modifiers == modifiers;
           }) > 0;
}

void Input::advance(Events events) {
    events_ = std::move(events);
    had_activity_ = !events_.empty();
    for (const Event& event : events_) {
        match(
            event, [&](const KeyEvent& key) { modifiers_ = key.modifiers; },
            [&](const PointerMoveEvent& move) { pointer_ = move.position; },
            [&](const PointerLeaveEvent&) {
                if (!any_button_down()) pointer_.reset();
            },
            [&](const PointerButtonEvent& button) {
                pointer_ = button.position;
                modifiers_ = button.modifiers;
                down_.at(static_cast<std::size_t>(button.button)) = button.pressed;
            },
            [&](const FocusEvent& focus) {
                window_focused_ = focus.focused;
                if (!focus.focused) modifiers_ = {};
            },
            [&](const FileHoverEvent& hover) { files_hovering_ = hover.hovering; },
            [&](const FileDropEvent&) { files_hovering_ = false; }, [](const auto&) {});
    }
}

}  // namespace brisvane::ui

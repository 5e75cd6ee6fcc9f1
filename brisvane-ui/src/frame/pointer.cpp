#include "frame/pointer.hpp"

#include <algorithm>
#include <cmath>

namespace brisvane::ui::detail {
namespace {

/// How far a held pointer moves before it is dragging.
constexpr float DRAG_DISTANCE = 5;

template <class Kind>
bool holds(const Input& input) {
    return std::ranges::any_of(input.events(),
                               [](const Event& event) { return std::holds_alternative<Kind>(event); });
}

}  // namespace

void Pointer::begin_frame(const Input& input, Id layer) {
    const std::optional<Point> before = position_;
    movement_ = position_ && input.pointer() ? *input.pointer() - *position_ : Point{};
    position_ = input.pointer();
    layer_ = layer;
    target_ = {};
    for (const Target& target : targets_) {
        if (is_in(target.rect, target.layer)) target_ = target;
    }
    targets_.clear();
    follow_aim(input, before);
    follow_buttons(input);

    began_travelling_ = false;
    if (press_ && position_ && !press_->travelled) {
        const Point way = *position_ - press_->origin;
        began_travelling_ = press_->travelled = std::hypot(way.x, way.y) >= DRAG_DISTANCE;
    }
}

void Pointer::follow_aim(const Input& input, std::optional<Point> before) {
    const bool wheeled = holds<WheelEvent>(input);
    const bool moved = position_ != before || holds<PointerMoveEvent>(input);
    if (moved || scrolling_ || wheeled) aimed_at_ = target_.id;
    if (target_.id != aimed_at_) target_ = {};
    // The wheel's content has settled once the user does anything else.
    if (wheeled) {
        scrolling_ = true;
    } else if (!input.events().empty()) {
        scrolling_ = false;
    }
}

void Pointer::follow_buttons(const Input& input) {
    if (released_) press_.reset();
    pressed_.reset();
    for (const Event& event : input.events()) {
        const auto* button = std::get_if<PointerButtonEvent>(&event);
        if (!button || !button->pressed || press_) continue;
        pressed_ = button->button;
        if (button->clicks <= 1) run_began_on_ = target_.id;
        const bool goes_on = button->clicks <= 1 || target_.id == run_began_on_;
        press_ = {goes_on ? target_ : Target{}, button->button, button->position, button->clicks};
    }
    released_ = press_ && !input.is_down(press_->button);
}

bool Pointer::is_in(Rect rect, Id layer) const {
    return position_ && layer == layer_ && rect.contains(*position_);
}

void Pointer::respond(Response& response, Rect visible, Id layer, Sense sense) {
    const bool senses = response.enabled && (sense.click || sense.drag);
    const bool is_pressed = senses && press_ && press_->target.id == response.id;
    if (senses && !visible.empty()) targets_.push_back({response.id, visible, layer, sense.drag});
    response.contains_pointer = is_in(visible, layer);
    response.hovered = response.enabled && response.contains_pointer && (!press_ || is_pressed) &&
                       (!senses || target_.id == response.id);
    if (!is_pressed) return;

    const bool primary = press_->button == PointerButton::Primary;
    const bool dragging = primary && sense.drag && press_->travelled;
    response.press_origin = press_->origin;
    response.held = primary && !released_;
    if (dragging) {
        response.drag_started = began_travelling_;
        response.dragged = !released_;
        response.drag_stopped = released_;
        response.drag_delta = began_travelling_ && position_ ? *position_ - press_->origin : movement_;
    } else if (released_ && sense.click && response.hovered) {
        response.clicked = response.clicked_by_pointer = primary;
        response.double_clicked = primary && press_->clicks == 2;
        response.secondary_clicked = press_->button == PointerButton::Secondary;
        response.middle_clicked = press_->button == PointerButton::Middle;
    }
}

}  // namespace brisvane::ui::detail

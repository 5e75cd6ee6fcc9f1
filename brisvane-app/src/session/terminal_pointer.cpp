#include "session/terminal_pointer.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "brisvane/base/match.hpp"

namespace brisvane::app {
namespace {

using ui::PointerButton;

constexpr float LINES_PER_NOTCH = 3;
constexpr float MAX_WHEEL_STEPS = 1000;

term::MouseButton mouse_button(PointerButton button) {
    switch (button) {
        case PointerButton::Primary: return term::MouseButton::Left;
        case PointerButton::Secondary: return term::MouseButton::Right;
        case PointerButton::Middle: return term::MouseButton::Middle;
    }
    std::unreachable();
}

}  // namespace

/// The work of one frame.
class TerminalPointer::Pass {
public:
    Pass(TerminalPointer& state, const ui::Input& input, const PointerScene& scene, TerminalActions& actions)
        : state_(state), input_(input), scene_(scene), actions_(actions) {}

    bool run() {
        bool pressed = false;
        for (const ui::Event& event : input_.events()) {
            match(
                event, [&](const ui::PointerMoveEvent& move) { follow(move.position); },
                [&](const ui::PointerButtonEvent& button) {
                    if (button.pressed) {
                        pressed |= press(button);
                    } else if (state_.press_ && state_.press_->button == button.button) {
                        finish_press(cell_at(button.position), button.modifiers);
                    }
                },
                [&](const ui::WheelEvent& wheel) { turn(wheel); }, [](const auto&) {});
        }
        // The release may have gone to another tab or window.
        if (state_.press_ && !input_.any_button_down())
            finish_press(state_.last_reported_cell_.value_or(term::ScreenPosition{}), ui::PLAIN);
        return pressed;
    }

private:
    [[nodiscard]] bool is_over_view(ui::Point position) const {
        return scene_.hovered && scene_.grid.view().contains(position);
    }
    [[nodiscard]] bool is_over_strip(ui::Point position) const {
        return scene_.scrollbar.strip.contains(position);
    }
    [[nodiscard]] term::ScreenPosition cell_at(ui::Point position) const {
        return scene_.grid.half_at(position).cell;
    }

    void queue(ViewOp operation) { actions_.operations.push_back(operation); }

    void report(term::MouseAction kind, term::MouseButton button, term::ScreenPosition cell,
                ui::Modifiers held) {
        state_.last_reported_cell_ = cell;
        actions_.report(term::encode_mouse_report({kind, button, cell, key_modifiers(held)}, scene_.modes));
    }

    void report_motion(term::MouseButton button, term::ScreenPosition cell) {
        if (cell != state_.last_reported_cell_)
            report(term::MouseAction::Motion, button, cell, input_.modifiers());
    }

    void move_thumb(float top) {
        if (scene_.scrollbar.thumb) queue(term::ScrollToOffset{scene_.scrollbar.offset_at(top)});
    }

    bool press(const ui::PointerButtonEvent& event) {
        if (state_.press_ || !is_over_view(event.position)) return false;
        const CellHalf half = scene_.grid.half_at(event.position);
        const bool primary = event.button == PointerButton::Primary;
        Press press{event.button, Inert{}};
        if (is_over_strip(event.position)) {
            if (primary && scene_.scrollbar.thumb)
                press.gesture = grab_thumb(*scene_.scrollbar.thumb, event.position.y);
        } else if (scene_.is_reported(event.modifiers)) {
            report(term::MouseAction::Press, mouse_button(event.button), half.cell, event.modifiers);
            press.gesture = Reported{};
        } else if (primary) {
            press.gesture = begin_selection(event, half);
        } else if (event.button == PointerButton::Secondary && scene_.right_click_pastes) {
            actions_.paste_clipboard = true;
        }
        state_.press_ = press;
        return true;
    }

    /// A press beside the thumb brings its middle under the pointer.
    DraggingThumb grab_thumb(ui::Rect thumb, float y) {
        if (y >= thumb.top && y <= thumb.bottom) return {y - thumb.top};
        const float grab = thumb.height() / 2;
        move_thumb(y - grab);
        return {grab};
    }

    Gesture begin_selection(const ui::PointerButtonEvent& event, CellHalf half) {
        // The system judges the time between clicks, but lets the pointer stray into the next cell.
        std::optional<Click>& click = state_.last_click_;
        const bool repeated = event.clicks > 1 && click && click->cell == half.cell;
        click = {half.cell, repeated ? click->count % 3 + 1 : 1};

        using enum term::SelectionKind;
        if (click->count == 1) return Pending{{event.modifiers.alt ? Block : Plain, half}};
        queue(StartSelection{click->count == 2 ? Word : Line, half});
        return Selecting{half};
    }

    void follow(ui::Point position) {
        const CellHalf half = scene_.grid.half_at(position);
        if (!state_.press_) {
            if (scene_.is_reported(input_.modifiers()) && is_over_view(position) && !is_over_strip(position))
                report_motion(term::MouseButton::None, half.cell);
            return;
        }
        Press& press = *state_.press_;
        const auto extend = [&] {
            queue(ExtendSelection{half});
            press.gesture = Selecting{half};
        };
        match(
            press.gesture,
            [&](Pending pending) {
                if (half == pending.start.at) return;
                queue(pending.start);
                extend();
            },
            [&](Selecting selecting) {
                if (half != selecting.end) extend();
            },
            [&](DraggingThumb drag) { move_thumb(position.y - drag.grab); },
            [&](Reported) { report_motion(mouse_button(press.button), half.cell); }, [](Inert) {});
    }

    void finish_press(term::ScreenPosition cell, ui::Modifiers held) {
        const Press press = *std::exchange(state_.press_, std::nullopt);
        if (std::holds_alternative<Pending>(press.gesture)) queue(ClearSelection{});
        if (std::holds_alternative<Reported>(press.gesture))
            report(term::MouseAction::Release, mouse_button(press.button), cell, held);
    }

    void turn(const ui::WheelEvent& wheel) {
        const std::optional<ui::Point> pointer = input_.pointer();
        if (!pointer || !is_over_view(*pointer) || !std::isfinite(wheel.notches.y)) return;
        const auto encode = [&](std::int32_t notches) {
            return term::encode_wheel_scroll(notches, cell_at(*pointer), key_modifiers(wheel.modifiers),
                                             scene_.modes);
        };
        if (is_over_strip(*pointer) || std::holds_alternative<term::ScrollLines>(encode(1))) {
            if (const auto lines = whole_steps(wheel.notches.y * LINES_PER_NOTCH))
                queue(term::ScrollLines{lines});
        } else if (const auto notches = whole_steps(wheel.notches.y)) {
            auto encoded = encode(notches);
            if (auto* bytes = std::get_if<Bytes>(&encoded)) actions_.report(std::move(*bytes));
        }
    }

    /// Fractions add up, since a touchpad gives nothing else.
    std::int32_t whole_steps(float steps) {
        float whole = 0;
        const float total = std::clamp(state_.wheel_remainder_ + steps, -MAX_WHEEL_STEPS, MAX_WHEEL_STEPS);
        state_.wheel_remainder_ = std::modf(total, &whole);
        return static_cast<std::int32_t>(whole);
    }

    TerminalPointer& state_;
    const ui::Input& input_;
    const PointerScene& scene_;
    TerminalActions& actions_;
};

bool TerminalPointer::handle(const ui::Input& input, const PointerScene& scene, TerminalActions& actions) {
    return Pass(*this, input, scene, actions).run();
}

bool TerminalPointer::drags_thumb() const {
    return press_ && std::holds_alternative<DraggingThumb>(press_->gesture);
}

}  // namespace brisvane::app

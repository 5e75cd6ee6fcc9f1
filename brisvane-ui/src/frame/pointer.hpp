#pragma once

#include <optional>
#include <vector>

#include "brisvane/ui/ui.hpp"

namespace brisvane::ui::detail {

/// Decides which widget the pointer hovers, clicks or drags. It judges by where widgets were in the
/// previous frame, which is what the user sees, so a widget knows at once what lies in front of it.
///
/// A press goes only to what the user aimed at. A widget that comes under the pointer while it stands
/// still, as the next row's button does when a row above it leaves a list, is neither hovered nor pressed
/// until the pointer moves; content that the wheel brought there counts as aimed at. The rest of a double
/// click goes only to the widget that its first click went to. So widgets that change places must be told
/// apart by their ids: a list names its rows by what they show, not by their positions.
class Pointer {
public:
    /// `layer` is the one under the pointer.
    void begin_frame(const Input& input, Id layer);
    /// Makes this frame's press do nothing.
    void cancel_press() { press_.reset(); }

    /// Fills in the pointer's part of `response`, and notes the widget for the next frame.
    void respond(Response& response, Rect visible, Id layer, Sense sense);
    /// Whether the pointer is in `rect` of `layer` with nothing in front.
    [[nodiscard]] bool is_in(Rect rect, Id layer) const;

    /// The frontmost widget under the pointer that senses it.
    [[nodiscard]] Id target() const { return target_.id; }
    /// The button that went down in this frame.
    [[nodiscard]] std::optional<PointerButton> pressed() const { return pressed_; }
    /// Whether the primary button came up in this frame, and whether it had moved since it went down.
    [[nodiscard]] bool released() const {
        return released_ && press_ && press_->button == PointerButton::Primary;
    }
    [[nodiscard]] bool has_travelled() const { return press_ && press_->travelled; }
    /// How many clicks in a row the current press makes.
    [[nodiscard]] int clicks() const { return press_ ? press_->clicks : 0; }
    /// Since the previous frame.
    [[nodiscard]] Point movement() const { return movement_; }

private:
    struct Target {
        Id id;
        Rect rect;
        Id layer;
        bool drags = false;
    };

    struct Press {
        Target target;
        PointerButton button;
        Point origin;
        int clicks;
        bool travelled = false;
    };

    void follow_buttons(const Input& input);
    /// Keeps to what the pointer was brought to.
    void follow_aim(const Input& input, std::optional<Point> before);

    std::vector<Target> targets_;
    std::optional<Point> position_;
    Point movement_;
    Id layer_;
    Target target_;
    std::optional<Press> press_;
    std::optional<PointerButton> pressed_;
    bool released_ = false;
    bool began_travelling_ = false;
    /// What the pointer was last moved onto, or scrolled to.
    Id aimed_at_;
    /// The wheel has turned, and the layout may still follow it.
    bool scrolling_ = false;
    /// What the first click of the current run went to.
    Id run_began_on_;
};

}  // namespace brisvane::ui::detail

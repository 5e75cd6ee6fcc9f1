#pragma once

#include <optional>
#include <variant>

#include "session/terminal_actions.hpp"

namespace brisvane::app {

/// A terminal view as the pointer finds it in one frame.
struct PointerScene {
    GridGeometry grid;
    Scrollbar scrollbar;
    term::InputModes modes;
    /// The view is enabled, and nothing lies between it and the pointer.
    bool hovered = false;
    bool right_click_pastes = false;

    /// Whether the remote application gets the pointer. Shift gives it back to the user.
    [[nodiscard]] bool is_reported(ui::Modifiers held) const {
        return modes.mouse_mode != term::MouseMode::Off && !held.shift;
    }
};

/// Turns the pointer and its wheel into selections, scrolling and mouse reports. A press stays with
/// whoever it began with, the user or the remote application, until its button comes up.
class TerminalPointer {
public:
    /// Follows the events of a frame. True if a button went down on the view.
    bool handle(const ui::Input& input, const PointerScene& scene, TerminalActions& actions);

    [[nodiscard]] bool drags_thumb() const;

private:
    class Pass;

    /// The button is down, but has not left the half of the cell where it went down.
    struct Pending {
        StartSelection start;
    };
    struct Selecting {
        CellHalf end;
    };
    struct DraggingThumb {
        /// From the thumb's top to the pointer.
        float grab = 0;
    };
    struct Reported {};
    /// The user's own, with nothing to follow.
    struct Inert {};
    using Gesture = std::variant<Pending, Selecting, DraggingThumb, Reported, Inert>;

    struct Press {
        ui::PointerButton button = ui::PointerButton::Primary;
        Gesture gesture;
    };
    struct Click {
        term::ScreenPosition cell;
        /// 1, 2 or 3.
        int count = 1;
    };

    std::optional<Press> press_;
    std::optional<Click> last_click_;
    std::optional<term::ScreenPosition> last_reported_cell_;
    /// What the wheel has turned beyond whole steps.
    float wheel_remainder_ = 0;
};

}  // namespace brisvane::app

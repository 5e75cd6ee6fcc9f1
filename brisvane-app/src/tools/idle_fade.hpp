#pragma once

#include <chrono>
#include <optional>

#include "brisvane/ui/window.hpp"

namespace brisvane::app {

/// Fades something out once the user has been idle for a while, and in again when they are back.
class IdleFade {
public:
    static constexpr std::chrono::seconds IDLE_TIME{3};
    static constexpr std::chrono::milliseconds FADE_TIME{200};

    struct Frame {
        float opacity = 1;
        /// When the next frame is due, unless only the user can change anything.
        std::optional<ui::Clock::duration> changes_in;
    };

    /// It starts in full view. `active`: the user did something now. `in_use`: it stays even if they do not.
    Frame update(ui::Clock::time_point now, bool active, bool in_use);

private:
    [[nodiscard]] float opacity_at(ui::Clock::time_point now) const;

    std::optional<ui::Clock::time_point> last_activity_;
    bool showing_ = true;
    /// Where and when the last fade began.
    float start_opacity_ = 1;
    ui::Clock::time_point start_;
};

}  // namespace brisvane::app

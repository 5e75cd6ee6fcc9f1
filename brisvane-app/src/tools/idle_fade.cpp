/*
 * Works out the opacity for each frame from the time since the last fade began, so that it does
 * not depend on how often frames come.
 */
#include "tools/idle_fade.hpp"

#include <algorithm>

namespace brisvane::app {

IdleFade::Frame IdleFade::update(ui::Clock::time_point now, bool active, bool in_use) {
    if (active || !last_activity_) last_activity_ = now;
    const ui::Clock::duration left = *last_activity_ + IDLE_TIME - now;
    const bool idle = left <= ui::Clock::duration::zero();
    // Taken before the direction turns, so that a fade turned round at 0.4 goes on from 0.4 and
    // does not jump.
    const float opacity = opacity_at(now);
    if (const bool show = in_use || !idle; show != showing_) {
        showing_ = show;
        start_opacity_ = opacity;
        start_ = now;
    }
    // Zero asks for the next frame at once while a fade runs.
    if (showing_ ? opacity < 1 : opacity > 0) return {opacity, ui::Clock::duration::zero()};
    return {opacity, idle ? std::nullopt : std::optional(left)};
}

float IdleFade::opacity_at(ui::Clock::time_point now) const {
    const float way = std::chrono::duration<float>(now - start_) / FADE_TIME;
    return std::clamp(start_opacity_ + (showing_ ? way : -way), 0.0F, 1.0F);
}

}  // namespace brisvane::app

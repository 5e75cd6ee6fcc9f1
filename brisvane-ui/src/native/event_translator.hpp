#pragma once

#include <cstdint>

#include "brisvane/ui/input.hpp"

union SDL_Event;

namespace brisvane::ui::detail {

/// Turns SDL's input events for one window into ours.
class EventTranslator {
public:
    /// Appends to `queue`, or joins text to the key press at its end. Ignores what is not input. `held` are
    /// the modifier keys as of this event, which may be older than SDL's state of them.
    void translate(const SDL_Event& event, float scale, std::uint16_t held, Events& queue);

private:
    void add_text(const char* text, Events& queue);

    bool composing_ = false;
    std::vector<Path> dropped_;
};

}  // namespace brisvane::ui::detail

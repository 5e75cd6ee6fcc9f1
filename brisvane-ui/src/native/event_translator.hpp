#pragma once

#include "brisvane/ui/input.hpp"

union SDL_Event;

namespace brisvane::ui::detail {

/// Turns SDL's input events for one window into ours.
class EventTranslator {
public:
    /// Appends to `queue`, or joins text to the key press at its end. Ignores what is not input.
    void translate(const SDL_Event& event, float scale, Events& queue);

private:
    void add_text(const char* text, Events& queue);

    bool composing_ = false;
    std::vector<Path> dropped_;
};

}  // namespace brisvane::ui::detail

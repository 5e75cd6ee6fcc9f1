#include "shell/app_icon.hpp"

#include <utility>

#include "brisvane/image/image.hpp"
#include "embedded/window_icon.hpp"

namespace brisvane::app {

ui::Picture app_icon() {
    constexpr int SIDE = 64;
    auto icon = image::decode(embedded::window_icon(), {.max_pixels = std::uint64_t{SIDE} * SIDE});
    if (!icon) return {};
    return {{static_cast<int>(icon->width), static_cast<int>(icon->height)}, std::move(icon->rgba)};
}

}  // namespace brisvane::app

/*
 * Decodes the embedded window icon, with an empty picture as the fallback.
 */
#include "shell/app_icon.hpp"

#include <utility>

#include "brisvane/image/image.hpp"
#include "embedded/window_icon.hpp"

namespace brisvane::app {

const ui::Picture& app_icon() {
    static const ui::Picture icon = decode_app_icon(embedded::window_icon());
    return icon;
}

ui::Picture decode_app_icon(ByteView picture) {
    constexpr int SIDE = 64;
    // Caps the picture at 4096 pixels in total, so the limit is on the area, not on each side.
    auto icon = image::decode(picture, {.max_pixels = std::uint64_t{SIDE} * SIDE});
    if (!icon) return {};
    return {{static_cast<int>(icon->width), static_cast<int>(icon->height)}, std::move(icon->rgba)};
}

}  // namespace brisvane::app

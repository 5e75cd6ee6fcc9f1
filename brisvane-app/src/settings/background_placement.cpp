/*
 * Turns the settings of a background into a rectangle on the target and the part of the picture to
 * draw there. Percentages from the settings first become fractions within their bounds, then
 * background_image_placement does the geometry without drawing, and paint_background supplies the
 * picture's size in points and paints the result. Keeping the geometry apart lets it be worked out
 * without a painter.
 */
#include "settings/background_placement.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace brisvane::app {
namespace {

float fraction(float percent, config::Bounds bounds) {
    // Clamping would let NaN through, so a number that is not finite becomes one half, which for a
    // position is the middle.
    if (!std::isfinite(percent)) return 0.5F;
    // With the window opacity bounds, for example, 10 percent is raised to 20 and returned as 0.2.
    return std::clamp(percent, static_cast<float>(bounds.min), static_cast<float>(bounds.max)) / 100;
}

// Guards the divisions by the picture's size in background_image_placement. NaN and infinite sizes
// are refused too.
bool has_area(ui::Size size) {
    return std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0 && size.height > 0;
}

/// What `target` shows of a picture that is stretched over `whole`.
std::optional<PlacedImage> crop(ui::Rect whole, ui::Rect target) {
    const ui::Rect shown = whole.intersection(target);
    if (shown.empty()) return std::nullopt;
    // Positions become fractions of the whole picture. If it spans 0 to 200 and the target 50 to
    // 150, the part shown runs from 0.25 to 0.75.
    const auto across = [&](float x) { return (x - whole.left) / whole.width(); };
    const auto down = [&](float y) { return (y - whole.top) / whole.height(); };
    return PlacedImage{shown, {across(shown.left), down(shown.top), across(shown.right), down(shown.bottom)}};
}

}  // namespace

BackgroundPlacement placement_of(const config::Background& background) {
    return {.layout = background.image_layout,
            .center = {fraction(background.image_x, config::IMAGE_POSITION_BOUNDS),
                       fraction(background.image_y, config::IMAGE_POSITION_BOUNDS)},
            .width = fraction(background.image_width, config::IMAGE_WIDTH_BOUNDS)};
}

float window_opacity(const config::Background& background, bool window_focused) {
    return fraction(window_focused ? background.active_opacity : background.inactive_opacity,
                    config::WINDOW_OPACITY_BOUNDS);
}

std::optional<PlacedImage> background_image_placement(const BackgroundPlacement& placement, ui::Size image,
                                                      ui::Rect target) {
    if (!has_area(image) || !has_area(target.size())) return std::nullopt;
    // The factors that make the picture exactly as wide or as high as the target. A 400 by 200
    // picture on an 800 by 600 target gives 2 and 3: Fill takes 3 and crops 1200 by 600 at the
    // sides, while Fit takes 2 and leaves 100 free above and below 800 by 400.
    const float across = target.width() / image.width;
    const float down = target.height() / image.height;
    const auto scaled = [&](ui::Point center, float factor) {
        return crop(ui::Rect::around(center, {image.width * factor, image.height * factor}), target);
    };
    switch (placement.layout) {
        case config::ImageLayout::Fill: return scaled(target.center(), std::max(across, down));
        case config::ImageLayout::Fit: return scaled(target.center(), std::min(across, down));
        // The factors serve as repeat counts here: 2 and 3 mean two copies across and three down,
        // at natural size from the top left.
        case config::ImageLayout::Tile: return PlacedImage{target, {0, 0, across, down}};
        case config::ImageLayout::Center: return scaled(target.center(), 1);
        case config::ImageLayout::Custom:
            // The width is a fraction of the target's width, and one factor for both sides keeps
            // the proportions. A width of 0.5 on a target of 800 makes the picture 400 wide.
            return scaled({target.left + placement.center.x * target.width(),
                           target.top + placement.center.y * target.height()},
                          placement.width * across);
    }
    // Reaching this is undefined behaviour, so a new layout needs its own case above.
    std::unreachable();
}

BackgroundDraw background_draw(ui::Texture texture, const config::Background& background) {
    return {std::move(texture), placement_of(background),
            fraction(background.image_opacity, config::IMAGE_OPACITY_BOUNDS)};
}

void paint_background(const ui::Painter& painter, const BackgroundDraw& background, ui::Rect target,
                      float zoom) {
    const ui::PixelSize pixels = background.texture.size();
    // Points per picture pixel. At a display scale of 2 and a zoom of 1 it is 0.5, so 800 pixels
    // take 400 points. This affects Tile and Center; in the other layouts the natural size cancels
    // out.
    const float pixel = zoom / painter.scale();
    const ui::Size image{static_cast<float>(pixels.width) * pixel, static_cast<float>(pixels.height) * pixel};
    if (const auto placed = background_image_placement(background.placement, image, target))
        painter.image(placed->rect, background.texture, placed->part, background.opacity);
}

}  // namespace brisvane::app

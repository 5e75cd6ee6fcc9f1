#pragma once

// Where a background picture goes, for the terminal and for its preview in the settings.

#include <optional>

#include "brisvane/config/background.hpp"
#include "brisvane/ui/painter.hpp"

namespace brisvane::app {

struct BackgroundPlacement {
    config::ImageLayout layout = config::ImageLayout::Fill;
    /// In the custom layout: the picture's centre and its width, in fractions of the target's size.
    ui::Point center{0.5F, 0.5F};
    float width = 0.5F;

    bool operator==(const BackgroundPlacement&) const = default;
};

/// The placement that the settings ask for, with their numbers brought into range.
BackgroundPlacement placement_of(const config::Background& background);

/// How opaque a transparent window is, from 0.2 to 1.
float window_opacity(const config::Background& background, bool window_focused);

struct PlacedImage {
    /// What the picture covers.
    ui::Rect rect;
    /// What is shown of it, in fractions of its size. Beyond 1 it repeats.
    ui::Rect part{0, 0, 1, 1};

    bool operator==(const PlacedImage&) const = default;
};

/// Lays a picture, whose natural size is `image` points, on `target`. Nothing if none of it shows.
std::optional<PlacedImage> background_image_placement(const BackgroundPlacement& placement, ui::Size image,
                                                      ui::Rect target);

/// A background picture that is ready to be drawn.
struct BackgroundDraw {
    ui::Texture texture;
    BackgroundPlacement placement;
    /// From 0 to 1.
    float opacity = 1;
};

/// `texture` as the settings ask for it to be drawn.
BackgroundDraw background_draw(ui::Texture texture, const config::Background& background);

/// Draws the picture on `target`. Its natural size puts one of its pixels on `zoom` pixels of the display.
void paint_background(const ui::Painter& painter, const BackgroundDraw& background, ui::Rect target,
                      float zoom = 1);

}  // namespace brisvane::app

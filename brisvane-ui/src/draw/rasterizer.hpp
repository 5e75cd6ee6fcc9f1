#pragma once

#include <span>

#include "draw/canvas.hpp"

namespace brisvane::ui::detail {

/// Draws a scene on the processor into premultiplied 0xAARRGGBB pixels, whose rows are `stride` apart.
///
/// SDL's software renderer rounds vertices to whole pixels, which ruins every smooth edge, and an OpenGL
/// without a graphics card takes a hundred megabytes and several cores for the same picture.
void rasterize(const Scene& scene, std::span<std::uint32_t> pixels, std::size_t stride);

}  // namespace brisvane::ui::detail

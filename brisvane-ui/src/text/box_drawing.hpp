#pragma once

#include <optional>

#include "text/atlas.hpp"

namespace brisvane::ui::detail {

/// Box lines and blocks (U+2500 to U+259F) drawn to fill a cell exactly, which a font's own seldom do.
/// Nothing for other characters.
std::optional<GlyphImage> draw_box_character(char32_t character, PixelSize cell);

}  // namespace brisvane::ui::detail

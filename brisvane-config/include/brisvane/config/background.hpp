#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "brisvane/base/path.hpp"
#include "brisvane/config/issue.hpp"
#include "brisvane/config/toml_value.hpp"

namespace brisvane::config {

enum class ImageLayout : std::uint8_t { Fill, Fit, Tile, Center, Custom };

inline constexpr Bounds WINDOW_OPACITY_BOUNDS{20, 100};
inline constexpr Bounds IMAGE_OPACITY_BOUNDS{0, 100};
inline constexpr Bounds IMAGE_POSITION_BOUNDS{-1000, 1100};
inline constexpr Bounds IMAGE_WIDTH_BOUNDS{5, 500};

/// What lies behind a terminal's text. All numbers are percentages.
struct Background {
    std::uint8_t active_opacity = 90;
    std::uint8_t inactive_opacity = 75;
    std::optional<Path> image;
    ImageLayout image_layout = ImageLayout::Fill;
    std::uint8_t image_opacity = 30;
    /// The image's centre and width relative to the terminal area, in the custom layout.
    float image_x = 50;
    float image_y = 50;
    float image_width = 50;
    TomlTable extra;

    bool operator==(const Background&) const = default;
};

/// Appends the problems of a background, with key paths below `prefix`.
void validate_background(IssueList& issues, std::string_view prefix, const Background& background);

}  // namespace brisvane::config

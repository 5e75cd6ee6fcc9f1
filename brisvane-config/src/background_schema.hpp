/*
 * Ties the keys of a background to its members, with the bounds of each number, for reading,
 * writing and checking. The check_record declared here replaces the order of the fields with its
 * own.
 */
#pragma once

#include "brisvane/config/background.hpp"
#include "schema.hpp"

namespace brisvane::config {

template <>
inline constexpr std::array<std::string_view, 5> SPELLINGS<ImageLayout>{"fill", "fit", "tile", "center",
                                                                        "custom"};

// The layout has no check, so check_record leaves it out. An image must be a non-empty local path
// when it is checked.
template <>
inline constexpr Schema SCHEMA<Background>{
    "Background",
    field("active_opacity", &Background::active_opacity, WINDOW_OPACITY_BOUNDS),
    field("inactive_opacity", &Background::inactive_opacity, WINDOW_OPACITY_BOUNDS),
    field("image", &Background::image, push_network_path_issue),
    field("image_layout", &Background::image_layout),
    field("image_opacity", &Background::image_opacity, IMAGE_OPACITY_BOUNDS),
    field("image_x", &Background::image_x, IMAGE_POSITION_BOUNDS),
    field("image_y", &Background::image_y, IMAGE_POSITION_BOUNDS),
    field("image_width", &Background::image_width, IMAGE_WIDTH_BOUNDS),
};

/// The numbers come before the image.
void check_record(IssueList& issues, const KeyPath& path, const Background& background);

}  // namespace brisvane::config

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "brisvane/image/image.hpp"
#include "brisvane/term/options.hpp"
#include "images/placement.hpp"

namespace brisvane::term {

struct RequestedLength {
    enum class Unit : std::uint8_t { Cells, Pixels, Percent };

    std::uint32_t amount = 1;
    Unit unit = Unit::Cells;
};

/// The size that the sender of a picture asks for. A side without a length is automatic.
struct RequestedSize {
    std::optional<RequestedLength> width;
    std::optional<RequestedLength> height;
    bool preserve_aspect_ratio = true;
};

/// Reads the `key=value;…` arguments of a file. Nothing unless it is meant to be shown: without `inline=1` it
/// is a download, and a terminal writes no files.
std::optional<RequestedSize> parse_file_arguments(std::string_view arguments);

/// The cells that a picture covers. An automatic width is at most the screen's.
ImageExtent lay_out_image(const image::ImageInfo& picture, const RequestedSize& request, GridSize screen,
                          CellPixels cell);

}  // namespace brisvane::term

#pragma once

// Decoding is slow, so a terminal only reserves the cells of an inline image and leaves a request. Its owner
// decodes that without holding the terminal's lock, and hands the result back.

#include <cstdint>
#include <memory>

#include "brisvane/base/bytes.hpp"

namespace brisvane::term {

/// Unique among all terminals of the process, so that a texture cache can outlive the terminal it shows.
enum class ImageId : std::uint64_t {};

struct InlineImage {
    ImageId id{};
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    /// RGBA, not premultiplied, row by row.
    Bytes pixels;
};

struct ImageRequest {
    ImageId id{};
    /// The picture file.
    Bytes payload;
    std::uint64_t max_pixels = 0;
};

struct DecodedImage {
    ImageId id{};
    /// Null when the file could not be decoded: its cells stay blank.
    std::shared_ptr<const InlineImage> image;
};

/// Decodes a picture, shrunk to at most 4096 pixels a side. Any thread may call this.
DecodedImage decode_inline_image(const ImageRequest& request);

}  // namespace brisvane::term

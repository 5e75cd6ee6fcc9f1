#pragma once

#include <cstdint>
#include <optional>

#include "brisvane/base/bytes.hpp"
#include "brisvane/base/result.hpp"

namespace brisvane::image {

enum class Format { Png, Jpeg, Gif, WebP, Bmp };

enum class ImageError { UnknownFormat, Damaged, TooManyPixels };

/// What a picture's header says. Neither side is 0.
struct ImageInfo {
    Format format = Format::Png;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    [[nodiscard]] std::uint64_t pixels() const { return std::uint64_t{width} * height; }
    bool operator==(const ImageInfo&) const = default;
};

/// Rows from top to bottom, four bytes a pixel; the alpha is not premultiplied.
struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Bytes rgba;

    bool operator==(const Image&) const = default;
};

struct Limits {
    std::uint64_t max_pixels = 0;
};

/// The format that the first bytes announce.
std::optional<Format> recognize(ByteView data);

/// Reads the header only.
Result<ImageInfo, ImageError> probe(ByteView data);

/// The picture, or the first frame of an animation. Its size is checked against the limit before any
/// pixel is allocated, and data that is cut off is `Damaged`.
Result<Image, ImageError> decode(ByteView data, Limits limits);

/// The picture scaled down, in proportion, until neither side is longer than `max_side`.
Image shrink_to_fit(Image image, std::uint32_t max_side);

}  // namespace brisvane::image

#pragma once

#include <array>

#include "brisvane/image/image.hpp"

namespace brisvane::image {

using Pixel = std::array<std::uint8_t, 4>;

struct Size {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

/// The reader of one format.
struct Codec {
    /// The size that the header gives; nothing when the header is damaged.
    std::optional<Size> (*read_size)(ByteView data);
    /// Paints onto a transparent canvas of that size; false when the data is damaged.
    bool (*read_pixels)(ByteView data, Image& canvas);
};

extern const Codec PNG_CODEC;
extern const Codec JPEG_CODEC;
extern const Codec GIF_CODEC;
extern const Codec WEBP_CODEC;
extern const Codec BMP_CODEC;

/// Sets one pixel; a position outside the canvas is ignored.
inline void put_pixel(Image& canvas, std::size_t x, std::size_t y, Pixel pixel) {
    if (x >= canvas.width || y >= canvas.height) return;
    std::copy(pixel.begin(), pixel.end(), &canvas.rgba[(y * canvas.width + x) * pixel.size()]);
}

}  // namespace brisvane::image

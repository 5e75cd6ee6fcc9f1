/*
 * Decodes PNG pictures through libpng's simplified API, which reports failure by return value.
 * Both functions start the read from memory anew, and a ScopeExit frees the library's state on
 * each way out.
 */
#include <png.h>

#include "brisvane/base/scope_exit.hpp"
#include "codec.hpp"

namespace brisvane::image {
namespace {

std::optional<Size> read_size(ByteView data) {
    png_image png{.version = PNG_IMAGE_VERSION};
    const ScopeExit release([&] { png_image_free(&png); });
    if (!png_image_begin_read_from_memory(&png, data.data(), data.size())) return std::nullopt;
    return Size{png.width, png.height};
}

bool read_pixels(ByteView data, Image& canvas) {
    png_image png{.version = PNG_IMAGE_VERSION};
    const ScopeExit release([&] { png_image_free(&png); });
    if (!png_image_begin_read_from_memory(&png, data.data(), data.size())) return false;
    png.format = PNG_FORMAT_RGBA;
    png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;  // the library would take deep pictures for linear light
    // A stride of 0 means rows without gaps, which is how the canvas is laid out.
    return png_image_finish_read(&png, nullptr, canvas.rgba.data(), 0, nullptr) != 0;
}

}  // namespace

const Codec PNG_CODEC{read_size, read_pixels};

}  // namespace brisvane::image

/*
 * Recognises a picture's format by its first bytes and runs the matching codec. `decode` builds on
 * `probe`, so the size is known, nonzero and within the limit before the canvas is allocated and
 * painted.
 */
#include <new>

#include "codec.hpp"

namespace brisvane::image {
namespace {

const Codec& codec_for(Format format) {
    switch (format) {
        case Format::Png: return PNG_CODEC;
        case Format::Jpeg: return JPEG_CODEC;
        case Format::Gif: return GIF_CODEC;
        case Format::WebP: return WEBP_CODEC;
        case Format::Bmp: return BMP_CODEC;
    }
    std::unreachable();
}

}  // namespace

std::optional<Format> recognize(ByteView data) {
    const std::string_view start = chars_of(data);
    if (start.starts_with("\x89PNG\r\n\x1A\n")) return Format::Png;
    if (start.starts_with("\xFF\xD8\xFF")) return Format::Jpeg;
    if (start.starts_with("GIF87a") || start.starts_with("GIF89a")) return Format::Gif;
    // Bytes 4 to 7 hold the RIFF size and are not compared.
    if (start.size() >= 12 && start.starts_with("RIFF") && start.substr(8, 4) == "WEBP") return Format::WebP;
    if (start.starts_with("BM")) return Format::Bmp;
    return std::nullopt;
}

Result<ImageInfo, ImageError> probe(ByteView data) {
    const auto format = recognize(data);
    if (!format) return fail(ImageError::UnknownFormat);
    const auto size = codec_for(*format).read_size(data);
    if (!size || size->width == 0 || size->height == 0) return fail(ImageError::Damaged);
    return ImageInfo{*format, size->width, size->height};
}

Result<Image, ImageError> decode(ByteView data, Limits limits) {
    const ImageInfo info = BRISVANE_TRY(probe(data));
    Image image{info.width, info.height};
    // The second bound keeps the multiplication by four below from exceeding what the buffer can
    // hold.
    if (info.pixels() > std::min<std::uint64_t>(limits.max_pixels, image.rgba.max_size() / sizeof(Pixel))) {
        return fail(ImageError::TooManyPixels);
    }
    try {
        // The new bytes are zero, which is the transparent canvas that codecs expect.
        image.rgba.resize(info.pixels() * sizeof(Pixel));
    } catch (const std::bad_alloc&) {
        // A picture within the limit can still be too big for the memory at hand, and is reported
        // the same way.
        return fail(ImageError::TooManyPixels);
    }
    if (!codec_for(info.format).read_pixels(data, image)) return fail(ImageError::Damaged);
    return image;
}

}  // namespace brisvane::image

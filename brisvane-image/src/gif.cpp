/*
 * Decodes the first frame of a GIF with giflib, which pulls its input from a ByteReader through
 * `read_from`. `read_pixels` walks the records: extensions before the frame may set the
 * transparent colour, and the first image record is painted and ends the walk. The canvas has the
 * size of the logical screen, not of the frame.
 */
#include <algorithm>
#include <memory>

#include <gif_lib.h>

#include "brisvane/base/wire.hpp"
#include "codec.hpp"

namespace brisvane::image {
namespace {

/// A frame may stick out of the canvas and is then clipped. This bounds the work that is thrown away.
constexpr std::uint64_t MAX_CLIPPED_PIXELS = 1 << 22;

struct Pass {
    int first_row;
    int step;
};
constexpr Pass PLAIN[] = {{0, 1}};
// Interlaced rows arrive in four passes: a frame 8 high comes as rows 0, 4, 2, 6, 1, 3, 5, 7.
constexpr Pass INTERLACED[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

int read_from(GifFileType* gif, GifByteType* buffer, int count) {
    const ByteView bytes = static_cast<ByteReader*>(gif->UserData)->bytes(count);
    std::ranges::copy(bytes, buffer);
    // giflib takes a count below the one it asked for as a read error.
    return static_cast<int>(bytes.size());
}

/// Reads one extension, keeping the transparent colour if it names one.
bool read_extension(GifFileType& gif, int& transparent) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(&gif, &code, &block) != GIF_OK) return false;
    // The first byte of a block is its length, and the data follows. An extension without data
    // gives a null block.
    if (GraphicsControlBlock control{}; code == GRAPHICS_EXT_FUNC_CODE && block &&
                                        DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
        transparent = control.TransparentColor;
    }
    // The remaining blocks must be consumed, or the next record would be looked for in the middle
    // of this one.
    while (block) {
        if (DGifGetExtensionNext(&gif, &block) != GIF_OK) return false;
    }
    return true;
}

bool read_frame(GifFileType& gif, int transparent, Image& canvas) {
    if (DGifGetImageDesc(&gif) != GIF_OK) return false;
    const GifImageDesc& frame = gif.Image;
    // A frame's own palette takes precedence over the shared one.
    const ColorMapObject* palette = frame.ColorMap ? frame.ColorMap : gif.SColorMap;
    const std::uint64_t pixels = static_cast<std::uint64_t>(frame.Width) * frame.Height;
    if (!palette || pixels == 0 ||
        pixels > std::uint64_t{canvas.width} * canvas.height + MAX_CLIPPED_PIXELS) {
        return false;
    }

    Bytes row(frame.Width);
    for (const Pass pass :
         frame.Interlace ? std::span<const Pass>(INTERLACED) : std::span<const Pass>(PLAIN)) {
        for (int y = pass.first_row; y < frame.Height; y += pass.step) {
            if (DGifGetLine(&gif, row.data(), frame.Width) != GIF_OK) return false;
            for (int x = 0; x < frame.Width; ++x) {
                // Skipped pixels stay transparent, also those whose index lies beyond the palette.
                // Without a transparent colour the variable is negative and matches no index.
                if (row[x] == transparent || row[x] >= palette->ColorCount) continue;
                const GifColorType color = palette->Colors[row[x]];
                put_pixel(canvas, frame.Left + x, frame.Top + y, {color.Red, color.Green, color.Blue, 255});
            }
        }
    }
    return true;
}

std::optional<Size> read_size(ByteView data) {
    ByteReader reader(data);
    reader.bytes(GIF_STAMP_LEN);
    // Braces evaluate from left to right, so the width is read first, as it is stored.
    const Size size{reader.u16_le(), reader.u16_le()};
    return reader.ok() ? std::optional(size) : std::nullopt;
}

bool read_pixels(ByteView data, Image& canvas) {
    ByteReader reader(data);
    int error = 0;
    const auto close = [&](GifFileType* file) { DGifCloseFile(file, &error); };
    // Declared after the reader, `error` and `close`, so that the file is closed while they still
    // exist.
    const std::unique_ptr<GifFileType, decltype(close)> gif(DGifOpen(&reader, read_from, &error), close);
    if (!gif) return false;

    int transparent = NO_TRANSPARENT_COLOR;
    for (GifRecordType record{}; DGifGetRecordType(gif.get(), &record) == GIF_OK;) {
        if (record == IMAGE_DESC_RECORD_TYPE) return read_frame(*gif, transparent, canvas);
        if (record != EXTENSION_RECORD_TYPE || !read_extension(*gif, transparent)) break;
    }
    // Reached when the records end or fail before any image.
    return false;
}

}  // namespace

const Codec GIF_CODEC{read_size, read_pixels};

}  // namespace brisvane::image

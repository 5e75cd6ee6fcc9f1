/*
 * Decodes BMP pictures, with palettes, direct colours or run-length coding. `read_size` and
 * `read_pixels` both parse the header anew through `read_header`, which refuses unsupported
 * combinations, so the later steps can rely on the depth. `read_pixels` then jumps to the pixel
 * data and hands over to `read_rows` or `read_runs`, which paint through `put_pixel`. The canvas
 * must have the size that `read_size` gave for the same data.
 */
#include <algorithm>
#include <bit>

#include "brisvane/base/wire.hpp"
#include "codec.hpp"

namespace brisvane::image {
namespace {

constexpr std::size_t FILE_HEADER_SIZE = 14;
constexpr std::uint32_t CORE_HEADER_SIZE = 12;
constexpr std::uint32_t INFO_HEADER_SIZE = 40;
// From this size on, the header has a fourth mask, for alpha.
constexpr std::uint32_t HEADER_SIZE_WITH_ALPHA = 56;

// The order gives the numbers 0 to 3 used in the file. Other numbers can be cast to this type too,
// and `is_supported` turns them down.
enum class Compression : std::uint32_t { None, RunLength8, RunLength4, Masks };

struct Header {
    Size size;
    bool top_down = false;
    unsigned depth = 0;
    Compression compression = Compression::None;
    /// The bits of a pixel that hold red, green, blue and alpha.
    std::array<std::uint32_t, 4> masks{};
    std::array<Pixel, 256> palette{};
    std::uint32_t pixels_offset = 0;

    [[nodiscard]] std::size_t canvas_row(std::size_t stored_row) const {
        // Rows are stored from the bottom up unless the height is negative: in a picture 10 high,
        // stored row 0 lands on canvas row 9.
        return top_down ? stored_row : size.height - 1 - stored_row;
    }
};

bool is_supported(const Header& header) {
    switch (header.compression) {
        case Compression::None:
            // Allows 1, 2, 4, 8, 16, 24 and 32. A depth of 0 has no single bit and is refused.
            return header.depth == 24 || (std::has_single_bit(header.depth) && header.depth <= 32);
        case Compression::RunLength8: return header.depth == 8;
        case Compression::RunLength4: return header.depth == 4;
        case Compression::Masks: return header.depth == 16 || header.depth == 32;
    }
    return false;
}

// Needs a depth of at most 8, or the count would outgrow the 256 entries; `read_header` checks
// that first.
bool read_palette(ByteView data, std::uint32_t header_size, std::uint32_t colors, Header& header) {
    const std::uint32_t most = 1U << header.depth;
    ByteReader reader(data);
    reader.bytes(FILE_HEADER_SIZE + header_size);
    // Entries that the file leaves out stay opaque black, so every index a pixel can hold has a
    // colour.
    header.palette.fill({0, 0, 0, 255});
    // A count of 0 means a full palette, 16 colours at depth 4. Larger counts are cut to that.
    for (Pixel& color : std::span(header.palette).first(colors == 0 ? most : std::min(colors, most))) {
        // Colours are stored as blue, green, red. Except after the core header, a fourth byte
        // follows and is skipped.
        for (const std::size_t channel : {2, 1, 0}) color[channel] = reader.u8();
        if (header_size != CORE_HEADER_SIZE) reader.u8();
    }
    return reader.ok();
}

std::optional<Header> read_header(ByteView data) {
    ByteReader reader(data);
    reader.bytes(10);  // the signature, the file's size and reserved fields
    Header header{.pixels_offset = reader.u32_le()};
    const std::uint32_t header_size = reader.u32_le();
    const bool is_core = header_size == CORE_HEADER_SIZE;
    if (!is_core && header_size < INFO_HEADER_SIZE) return std::nullopt;

    // Core headers hold unsigned 16-bit sides, the others signed 32-bit ones. The 64-bit result
    // lets `std::abs` take even the lowest 32-bit height.
    const auto read_side = [&]() -> std::int64_t {
        return is_core ? reader.u16_le() : static_cast<std::int32_t>(reader.u32_le());
    };
    const std::int64_t width = read_side();
    const std::int64_t height = read_side();
    header.size = {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(std::abs(height))};
    header.top_down = height < 0;
    reader.u16_le();  // planes
    header.depth = reader.u16_le();

    std::uint32_t colors = 0;
    if (!is_core) {
        header.compression = static_cast<Compression>(reader.u32_le());
        reader.bytes(12);  // the data's size and the resolution
        colors = reader.u32_le();
        reader.u32_le();  // important colours
    }
    if (header.compression == Compression::Masks) {
        // Braces evaluate from left to right, so the masks are read in file order.
        header.masks = {reader.u32_le(), reader.u32_le(), reader.u32_le(),
                        header_size >= HEADER_SIZE_WITH_ALPHA ? reader.u32_le() : 0};
    } else if (header.depth == 16) {
        header.masks = {0x7C00, 0x03E0, 0x001F, 0};
    } else {
        header.masks = {0xFF0000, 0x00FF00, 0x0000FF, 0};
    }
    // One check after the last read covers the reads above. A side of 0 passes here and is refused
    // by `probe`.
    if (!reader.ok() || width < 0 || !is_supported(header)) return std::nullopt;
    if (header.depth <= 8 && !read_palette(data, header_size, colors, header)) return std::nullopt;
    return header;
}

/// Pixel `x` of a row of palette indices, which are packed from each byte's highest bit.
Pixel indexed_pixel(const Header& header, ByteView row, std::size_t x) {
    // At depth 4, pixel 1 starts at bit 4: byte 0 is shifted by 8 - 4 - 4 = 0 and masked with 15,
    // which gives the low half.
    const std::size_t bit = x * header.depth;
    return header.palette[row[bit / 8] >> (8 - header.depth - bit % 8) & ((1U << header.depth) - 1)];
}

Pixel direct_pixel(const Header& header, ByteView row, std::size_t x) {
    std::uint64_t value = 0;
    // The bytes are little-endian, so the last one is taken first.
    for (std::size_t byte = header.depth / 8; byte-- > 0;)
        value = value << 8 | row[x * header.depth / 8 + byte];
    Pixel pixel{0, 0, 0, 255};
    for (std::size_t channel = 0; channel < pixel.size(); ++channel) {
        const std::uint32_t mask = header.masks[channel];
        // Scaling by the mask needs no shift: green bits 0x0200 under mask 0x03E0 give 512 * 255 /
        // 992 = 131. The 64-bit value keeps high masks from overflowing. Without a mask, a colour
        // stays 0 and alpha 255.
        if (mask != 0) pixel[channel] = static_cast<std::uint8_t>((value & mask) * 255 / mask);
    }
    return pixel;
}

bool read_rows(const Header& header, ByteReader& reader, Image& canvas) {
    // Rows are padded to 4 bytes: 3 pixels at depth 24 need 9 bytes and take 12.
    const std::size_t stride = (std::size_t{canvas.width} * header.depth + 31) / 32 * 4;
    const auto pixel_at = header.depth <= 8 ? indexed_pixel : direct_pixel;
    for (std::size_t y = 0; y < canvas.height; ++y) {
        const ByteView row = reader.bytes(stride);
        if (!reader.ok()) return false;
        for (std::size_t x = 0; x < canvas.width; ++x) {
            put_pixel(canvas, x, header.canvas_row(y), pixel_at(header, row, x));
        }
    }
    return true;
}

bool read_runs(const Header& header, ByteReader& reader, Image& canvas) {
    // Meanings of the second byte when the first is 0. Values from 3 up announce that many literal
    // pixels.
    enum Escape { EndOfRow, EndOfPicture, Move };
    std::size_t x = 0;
    std::size_t y = 0;
    // Repeats the indices after `period` pixels. At depth 4, the value 0x12 with count 3 paints 1,
    // 2, 1. Pixels past the right edge are dropped.
    const auto paint = [&](ByteView indices, std::size_t count, std::size_t period) {
        for (std::size_t at = 0; at < count && x < canvas.width; ++at) {
            put_pixel(canvas, x++, header.canvas_row(y), indexed_pixel(header, indices, at % period));
        }
    };
    while (y < canvas.height) {
        const std::uint8_t count = reader.u8();
        const std::uint8_t value = reader.u8();
        if (!reader.ok()) return false;
        if (count > 0) {
            paint({&value, 1}, count, 8 / header.depth);
        } else if (value == EndOfRow) {
            x = 0;
            ++y;
        } else if (value == EndOfPicture) {
            // Whatever has not been painted by now stays transparent.
            break;
        } else if (value == Move) {
            x += reader.u8();
            y += reader.u8();
        } else if (const ByteView literal = reader.bytes((std::size_t{value} * header.depth + 15) / 16 * 2);
                   reader.ok()) {
            // Literals are padded to 16 bits, so three indices at depth 8 take 4 bytes. With the
            // period equal to the count, nothing repeats.
            paint(literal, value, value);
        }
    }
    return true;
}

std::optional<Size> read_size(ByteView data) {
    const auto header = read_header(data);
    return header ? std::optional(header->size) : std::nullopt;
}

bool read_pixels(ByteView data, Image& canvas) {
    const auto header = read_header(data);
    if (!header) return false;
    ByteReader reader(data);
    // The offset counts from the start of the file, hence a fresh reader.
    reader.bytes(header->pixels_offset);
    const bool has_runs =
        header->compression == Compression::RunLength8 || header->compression == Compression::RunLength4;
    return has_runs ? read_runs(*header, reader, canvas) : read_rows(*header, reader, canvas);
}

}  // namespace

const Codec BMP_CODEC{read_size, read_pixels};

}  // namespace brisvane::image

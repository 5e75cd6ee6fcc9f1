/*
 * Opens fonts from built-in bytes or from a file, reports their measures in ems and renders
 * characters with FreeType into images for the atlas. Scalable faces are rendered from outlines at
 * the size asked for, while faces that hold only pictures have one of their fixed sizes scaled
 * here. Each face has its own library, stream and current size, and rendering changes that state
 * as well as FreeType's glyph slot. An image therefore has to be copied out of the slot before the
 * next character is loaded.
 */
#include "text/face.hpp"

#include <array>
#include <cmath>
#include <fstream>
#include <utility>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include "brisvane/base/result.hpp"
#include "embedded/japanese_font.hpp"
#include "embedded/monospace_font.hpp"
#include "embedded/ui_bold_font.hpp"
#include "embedded/ui_font.hpp"

namespace brisvane::ui::detail {

// Stays at one address for as long as the face is open, since FreeType keeps a pointer to
// `stream`, and `stream` one to `file`. This is why it cannot be copied.
struct Face::Handles {
    Handles() { FT_Init_FreeType(&library); }
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;
    // Closes the face along with the library. This runs before the members go, so the stream and
    // file are still there if FreeType needs them.
    ~Handles() { FT_Done_FreeType(library); }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // FreeType cannot open Unicode paths on Windows, so it reads files through us.
    std::ifstream file;
    FT_StreamRec stream{};
    // The size last set on the face, 0 before the first.
    float size = 0;
};

namespace {

/// FreeType counts in 64ths of a pixel, and its factors in 65536ths.
constexpr float SUBPIXELS = 64;
constexpr FT_Fixed ONE = 0x10000;
// Moves a point to the right by a fifth of its height above the baseline: 2 pixels at a height of
// 10.
constexpr FT_Matrix SLANT{ONE, ONE / 5, 0, ONE};
/// How much wider, in ems, the strokes of an imitated bold are.
constexpr float THICKENING = 0.045F;
/// Fonts that hold only pictures have no em; theirs are about square and sit a little below the line.
constexpr float PICTURE_WIDTH = 1.2F;
constexpr float PICTURE_BASELINE = 0.8F;

// FreeType reads these bytes in place, so they must outlive the face.
ByteView bytes_of(BuiltInFont font) {
    switch (font) {
        case BuiltInFont::Regular: return embedded::ui_font();
        case BuiltInFont::Strong: return embedded::ui_bold_font();
        case BuiltInFont::Monospace: return embedded::monospace_font();
        case BuiltInFont::Japanese: break;
    }
    return embedded::japanese_font();
}

unsigned long read_file(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    auto& file = *static_cast<std::ifstream*>(stream->descriptor.pointer);
    // A read past the end leaves the stream failed, and the seek would then do nothing.
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    // A count of zero asks only for the seek, and wants an error code.
    if (count == 0) return file ? 0 : 1;
    file.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(count));
    // Fewer bytes than asked for tell FreeType that the read failed.
    return static_cast<unsigned long>(file.gcount());
}

/// Blending in sRGB makes light text look thin; this gives the weight back.
std::uint8_t corrected(std::uint8_t coverage) {
    // Built on first use. The ends stay as they are and the middle rises: 0 stays 0, 128 becomes
    // 145, and 255 stays 255.
    static const auto TABLE = [] {
        std::array<std::uint8_t, 256> table{};
        for (std::size_t level = 0; level < table.size(); ++level) {
            table.at(level) = static_cast<std::uint8_t>(
                std::lround(255 * std::pow(static_cast<double>(level) / 255, 0.82)));
        }
        return table;
    }();
    return TABLE.at(coverage);
}

const std::uint8_t* row_of(const FT_Bitmap& bitmap, int y) {
    // Rows lie `pitch` bytes apart, which can be more than a row's pixels take up.
    return bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
}

// Expects one byte of coverage per pixel, as FreeType's normal mode gives. A bitmap without
// pixels, such as a space has, makes an empty image.
GlyphImage from_coverage(const FT_Bitmap& bitmap) {
    auto image = GlyphImage::blank({static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows)});
    for (int y = 0; y < image.size.height; ++y) {
        for (int x = 0; x < image.size.width; ++x) image.alpha(x, y) = corrected(row_of(bitmap, y)[x]);
    }
    return image;
}

/// Averages premultiplied BGRA pixels down by `factor`.
GlyphImage from_colors(const FT_Bitmap& bitmap, float factor) {
    const auto width = static_cast<int>(bitmap.width);
    const auto height = static_cast<int>(bitmap.rows);
    const auto shrunk = [factor](int length) {
        return static_cast<int>(std::lround(static_cast<float>(length) * factor));
    };
    // A side that rounds to 0 leaves the image without pixels, and the loops below then never
    // divide by it.
    GlyphImage image{.size = {shrunk(width), shrunk(height)}, .colored = true};
    // The source pixels behind one target pixel, at least one of them. From 136 to 20 pixels, the
    // first takes 0 to 6 and the second 6 to 13.
    const auto sources = [](int index, int count, int source_count) {
        const int first = index * source_count / count;
        return std::pair(first, std::max(first + 1, (index + 1) * source_count / count));
    };
    for (int y = 0; y < image.size.height; ++y) {
        const auto [top, bottom] = sources(y, image.size.height, height);
        for (int x = 0; x < image.size.width; ++x) {
            const auto [left, right] = sources(x, image.size.width, width);
            std::array<int, 4> sum{};
            for (int row = top; row < bottom; ++row) {
                for (int byte = left * 4; byte < right * 4; ++byte)
                    sum.at(byte % 4) += row_of(bitmap, row)[byte];
            }
            // The sums are in BGRA order, so this reads them backwards for RGB. Dividing by the
            // summed alpha undoes the premultiplying: a red of 64 under an alpha of 128 becomes
            // 127. The lower bound of 1 keeps transparent pixels from dividing by zero.
            for (const int channel : {sum[2], sum[1], sum[0]}) {
                image.rgba.push_back(
                    static_cast<std::uint8_t>(std::min(255, channel * 255 / std::max(1, sum[3]))));
            }
            image.rgba.push_back(static_cast<std::uint8_t>(sum[3] / ((right - left) * (bottom - top))));
        }
    }
    return image;
}

GlyphImage render_picture(FT_Face face, char32_t character, float size) {
    // Takes the last of the font's fixed sizes and leaves the scaling to `from_colors`. A face
    // without any gives an index of -1, which FreeType refuses, and the result is an empty image.
    if (FT_Select_Size(face, face->num_fixed_sizes - 1) != 0 ||
        FT_Load_Char(face, character, FT_LOAD_COLOR) != 0)
        return {};
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA || bitmap.width == 0) return {};
    // Scales by width alone, which keeps the proportions: at a size of 20, a bitmap of 136 pixels
    // becomes 24 wide.
    GlyphImage image = from_colors(bitmap, size * PICTURE_WIDTH / static_cast<float>(bitmap.width));
    image.offset.y = -std::round(static_cast<float>(image.size.height) * PICTURE_BASELINE);
    return image;
}

// Needs an em above zero, which `open` checks for scalable files.
float in_ems(FT_Face face, FT_Fixed units) {
    return static_cast<float>(units) / static_cast<float>(face->units_per_EM);
}

}  // namespace

Face::Face(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}

// Defined here because destroying the handles needs their full type, which the header only
// declares.
Face::~Face() = default;

std::shared_ptr<Face> Face::open(BuiltInFont font) {
    auto handles = std::make_unique<Handles>();
    const ByteView bytes = bytes_of(font);
    if (FT_New_Memory_Face(handles->library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0,
                           &handles->face) != 0) {
        fatal("a built-in font cannot be read");
    }
    return std::make_shared<Face>(std::move(handles));
}

std::shared_ptr<Face> Face::open(const FontFile& file) {
    auto handles = std::make_unique<Handles>();
    // Opened at the end, so that the position read below is the file's size.
    handles->file.open(file.path, std::ios::binary | std::ios::ate);
    if (!handles->file) return nullptr;
    handles->stream.size = static_cast<unsigned long>(handles->file.tellg());
    handles->stream.descriptor.pointer = &handles->file;
    handles->stream.read = read_file;
    const FT_Open_Args arguments{.flags = FT_OPEN_STREAM, .stream = &handles->stream};
    // On failure the handles go out of scope and release what was opened. The index picks one face
    // from a file that holds several.
    if (FT_Open_Face(handles->library, &arguments, file.index, &handles->face) != 0) return nullptr;
    // A scalable face needs an em to measure by. Any other must have colours, since
    // `render_picture` takes nothing but BGRA bitmaps.
    const bool usable =
        FT_IS_SCALABLE(handles->face) ? handles->face->units_per_EM > 0 : FT_HAS_COLOR(handles->face);
    return usable ? std::make_shared<Face>(std::move(handles)) : nullptr;
}

bool Face::has(char32_t character) const {
    // Index 0 is the font's mark for a missing character.
    return FT_Get_Char_Index(handles_->face, character) != 0;
}

float Face::advance(char32_t character) const {
    FT_Face face = handles_->face;
    if (!FT_IS_SCALABLE(face)) return PICTURE_WIDTH;
    FT_Fixed units = 0;
    // Unscaled units do not depend on the size that `render` last set. If the call fails, the
    // advance stays 0.
    FT_Get_Advance(face, FT_Get_Char_Index(face, character), FT_LOAD_NO_SCALE, &units);
    return in_ems(face, units);
}

float Face::line_height() const {
    FT_Face face = handles_->face;
    return FT_IS_SCALABLE(face) ? in_ems(face, face->height) : PICTURE_WIDTH;
}

float Face::baseline() const {
    FT_Face face = handles_->face;
    if (!FT_IS_SCALABLE(face)) return PICTURE_WIDTH * PICTURE_BASELINE;
    // The gap between lines is shared out above and below.
    return in_ems(face, face->height + face->ascender + face->descender) / 2;
}

GlyphImage Face::render(char32_t character, const RenderOptions& options) {
    FT_Face face = handles_->face;
    if (!FT_IS_SCALABLE(face)) return render_picture(face, character, options.size);
    // Sets the size only when it differs from the last one. Without a resolution FreeType assumes
    // 72 dots per inch, so that its points are pixels.
    if (std::exchange(handles_->size, options.size) != options.size) {
        FT_Set_Char_Size(face, 0, std::lround(options.size * SUBPIXELS), 0, 0);
    }
    // Light hinting moves outlines only up and down, which leaves the sideways shift intact.
    // Embedded bitmaps are skipped, as they could not be thickened or slanted here.
    if (FT_Load_Char(face, character, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP | FT_LOAD_COLOR) != 0)
        return {};
    FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        const FT_Pos thickening = options.thicken ? std::lround(options.size * THICKENING * SUBPIXELS) : 0;
        FT_Outline_EmboldenXY(&slot->outline, thickening, thickening / 3);
        if (options.slant) FT_Outline_Transform(&slot->outline, &SLANT);
        // Thickening widens the outline to the right, so half of it is taken back to keep the
        // glyph centred. At a size of 16 it is 46 units, and the outline moves back by 23.
        FT_Outline_Translate(&slot->outline, std::lround(options.shift * SUBPIXELS) - thickening / 2, 0);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return {};
    GlyphImage image = slot->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA ? from_colors(slot->bitmap, 1)
                                                                     : from_coverage(slot->bitmap);
    // FreeType measures the top upwards from the baseline, while the image's offset counts
    // downwards.
    image.offset = {static_cast<float>(slot->bitmap_left), static_cast<float>(-slot->bitmap_top)};
    return image;
}

}  // namespace brisvane::ui::detail

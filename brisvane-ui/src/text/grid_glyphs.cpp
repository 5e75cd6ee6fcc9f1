#include "text/grid_glyphs.hpp"

#include <algorithm>
#include <cmath>

#include "brisvane/base/text.hpp"
#include "text/box_drawing.hpp"

namespace brisvane::ui {
namespace detail {
namespace {

constexpr float MAX_CELL_PIXELS = 65535;
/// In ems, for a font that gives no width.
constexpr float USUAL_ADVANCE = 0.6F;
/// A glyph may be this much wider than its cells before it is shrunk.
constexpr float OVERHANG = 1.15F;

int whole_pixels(float length) {
    return static_cast<int>(std::fmin(std::fmax(std::round(length), 1), MAX_CELL_PIXELS));
}

std::size_t style_index(GlyphStyle style) {
    return (style.bold ? 1U : 0U) + (style.italic ? 2U : 0U);
}

std::shared_ptr<Face> open_if_given(const std::optional<FontFile>& file) {
    return file ? Face::open(*file) : nullptr;
}

/// Rounding the baseline and the ink's edges to whole pixels can take what reaches the font's lowest line,
/// such as an underscore, a pixel into the row below, where that row's text hides it. Such a glyph is lifted
/// into the room above it, and what still hangs below is cut off; other glyphs keep the baseline.
void keep_above(GlyphImage& image, int bottom) {
    const int top = static_cast<int>(image.offset.y);
    const int below = top + image.size.height - bottom;
    if (below <= 0) return;
    const int lift = std::clamp(top, 0, below);
    image.offset.y -= static_cast<float>(lift);
    const int rows = std::max(image.size.height - (below - lift), 0);
    image.size.height = rows;
    image.rgba.resize(static_cast<std::size_t>(rows) * image.size.width * 4);
}

}  // namespace

GridGlyphs::GridGlyphs(GridFontOptions options)
    : size_(options.size),
      styles_{open_if_given(options.primary), open_if_given(options.bold), open_if_given(options.italic),
              open_if_given(options.bold_italic)} {
    if (!styles_[0]) styles_ = {Face::open(BuiltInFont::Monospace)};
    advance_ = styles_[0]->advance('M');
    if (advance_ <= 0) advance_ = USUAL_ADVANCE;
    for (const FontFile& file : options.fallbacks) {
        if (auto face = Face::open(file)) fallbacks_.push_back(std::move(face));
    }
    fallbacks_.push_back(Face::open(BuiltInFont::Monospace));
    fallbacks_.push_back(Face::open(BuiltInFont::Japanese));
}

PixelSize GridGlyphs::cell(float scale) const {
    return {whole_pixels(advance_ * size_ * scale), whole_pixels(styles_[0]->line_height() * size_ * scale)};
}

const Glyph& GridGlyphs::glyph(char32_t character, GlyphStyle style, float scale) {
    const std::uint64_t key = static_cast<std::uint64_t>(scale * 256) << 40 | std::uint64_t{character} << 3 |
                              style_index(style) << 1 | (style.wide ? 1U : 0U);
    if (const auto known = glyphs_.find(key); known != glyphs_.end()) return known->second;
    if (atlas_.take_overflow()) glyphs_.clear();
    return glyphs_[key] = atlas_.add(render(character, style, scale));
}

Face* GridGlyphs::fallback_for(char32_t character) {
    if (styles_[0]->has(character)) return styles_[0].get();
    for (const auto& face : fallbacks_) {
        if (face->has(character)) return face.get();
    }
    return nullptr;
}

GlyphImage GridGlyphs::render(char32_t character, GlyphStyle style, float scale) {
    if (is_control(character) || is_direction_mark(character)) return {};
    PixelSize room = cell(scale);
    if (style.wide) room.width *= 2;
    if (auto box = draw_box_character(character, room)) return std::move(*box);

    RenderOptions options{.size = size_ * scale};
    const bool combining = character_width(character) == 0;
    Face* face = styles_.at(style_index(style)).get();
    if (!face || !face->has(character)) {
        face = fallback_for(character);
        options.thicken = style.bold;
        options.slant = style.italic;
    }
    if (!face && combining) return {};
    if (!face) face = styles_[0].get();

    const auto width = static_cast<float>(room.width);
    const float advance = face->advance(character);
    if (advance * options.size > width * OVERHANG) options.size = width * OVERHANG / advance;
    GlyphImage image = face->render(character, options);

    if (advance > 0) {
        image.offset.x += std::round((width - advance * options.size) / 2);
    } else if (style.wide && image.offset.x < 0) {
        // The voicing marks of kana hang back from the end of their base.
        image.offset.x += width;
    } else {
        image.offset.x = std::round((width - static_cast<float>(image.size.width)) / 2);
    }
    image.offset.y += std::round(styles_[0]->baseline() * size_ * scale);
    keep_above(image, room.height);
    return image;
}

}  // namespace detail

GridFont::GridFont(GridFontOptions options)
    : glyphs_(std::make_shared<detail::GridGlyphs>(std::move(options))) {}

PixelSize GridFont::cell_pixels(float scale) const {
    return glyphs_->cell(scale);
}

Size GridFont::cell_size(float scale) const {
    const PixelSize cell = cell_pixels(scale);
    return {static_cast<float>(cell.width) / scale, static_cast<float>(cell.height) / scale};
}

}  // namespace brisvane::ui

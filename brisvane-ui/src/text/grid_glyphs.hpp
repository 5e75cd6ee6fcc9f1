#pragma once

#include <array>
#include <unordered_map>
#include <vector>

#include "brisvane/ui/font.hpp"
#include "text/face.hpp"

namespace brisvane::ui::detail {

/// The faces and rendered glyphs behind a `GridFont`.
class GridGlyphs {
public:
    explicit GridGlyphs(GridFontOptions options);

    [[nodiscard]] PixelSize cell(float scale) const;
    /// Its origin is the top left corner of the cell. Valid until the next call.
    const Glyph& glyph(char32_t character, GlyphStyle style, float scale);

private:
    GlyphImage render(char32_t character, GlyphStyle style, float scale);
    Face* fallback_for(char32_t character);

    float size_;
    /// Regular, bold, italic, and both; all but the first may be null.
    std::array<std::shared_ptr<Face>, 4> styles_;
    float advance_ = 0;
    std::vector<std::shared_ptr<Face>> fallbacks_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    Atlas atlas_;
};

}  // namespace brisvane::ui::detail

#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "brisvane/base/path.hpp"
#include "brisvane/ui/geometry.hpp"

namespace brisvane::ui {

namespace detail {
class GridGlyphs;
}

/// One face of a font file. The file is read piece by piece, as glyphs are needed.
struct FontFile {
    Path path;
    /// The face's place in a collection.
    int index = 0;

    bool operator==(const FontFile&) const = default;
};

struct GridFontOptions {
    /// Absent or unreadable: the built-in monospace font.
    std::optional<FontFile> primary;
    /// The primary font's own styles. Those that are absent are made by thickening and slanting.
    std::optional<FontFile> bold;
    std::optional<FontFile> italic;
    std::optional<FontFile> bold_italic;
    /// Tried in order for what the primary lacks; then the built-in fonts.
    std::vector<FontFile> fallbacks;
    /// The size of the em, in points.
    float size = 14;
};

struct GlyphStyle {
    bool bold = false;
    bool italic = false;
    /// The glyph takes two cells.
    bool wide = false;
};

/// The font of a terminal, for `Painter::glyph`. Copies share their glyphs; all belong to the UI thread.
class GridFont {
public:
    explicit GridFont(GridFontOptions options = {});

    /// The size of a cell at a display scale: whole pixels, from 1 to 65535.
    [[nodiscard]] PixelSize cell_pixels(float scale) const;
    /// The same in points.
    [[nodiscard]] Size cell_size(float scale) const;

private:
    friend class Painter;

    std::shared_ptr<detail::GridGlyphs> glyphs_;
};

}  // namespace brisvane::ui

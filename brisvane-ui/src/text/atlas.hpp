#pragma once

#include <memory>

#include "draw/bitmap.hpp"

namespace brisvane::ui::detail {

/// A glyph's pixels: white with the coverage as alpha, unless it has colours of its own.
struct GlyphImage {
    PixelSize size;
    Bytes rgba;
    /// Of the top left pixel, from the glyph's origin.
    Point offset;
    bool colored = false;

    /// Transparent white.
    static GlyphImage blank(PixelSize size);
    std::uint8_t& alpha(int x, int y) { return rgba[(static_cast<std::size_t>(y) * size.width + x) * 4 + 3]; }
};

/// A glyph that is ready to draw.
struct Glyph {
    /// Null if there is nothing to see.
    std::shared_ptr<const Bitmap> page;
    Rect source;
    /// In pixels from the origin.
    Rect box;
    bool colored = false;
};

/// Packs glyphs in shelves onto pages, which live as long as one of their glyphs does.
class Atlas {
public:
    Glyph add(const GlyphImage& image);
    /// True, once, when so many pages have been filled that the owner should forget its glyphs. A server
    /// can ask for every character there is.
    bool take_overflow();

private:
    void start_page(PixelSize needed);

    std::shared_ptr<Bitmap> page_;
    std::shared_ptr<Bytes> pixels_;
    int x_ = 0;
    int shelf_top_ = 0;
    int shelf_height_ = 0;
    std::size_t filled_bytes_ = 0;
};

}  // namespace brisvane::ui::detail

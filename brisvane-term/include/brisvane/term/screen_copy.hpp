#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "brisvane/term/images.hpp"
#include "brisvane/term/input.hpp"
#include "brisvane/term/options.hpp"

namespace brisvane::term {

enum class UnderlineKind : std::uint8_t { None, Single, Double, Curly, Dotted, Dashed };

struct ScreenCell {
    /// A space in a blank cell, under a picture and in a wide spacer.
    char32_t character = U' ';
    Rgb foreground;
    Rgb background;
    std::optional<Rgb> underline_color;
    UnderlineKind underline = UnderlineKind::None;
    bool bold : 1 = false;
    bool italic : 1 = false;
    bool strikeout : 1 = false;
    bool hidden : 1 = false;
    /// The painter swaps the two colours. Selecting a cell flips this.
    bool inverse : 1 = false;
    /// The character also covers the next cell, which is its `wide_spacer`.
    bool wide : 1 = false;
    bool wide_spacer : 1 = false;
    /// Up to 16 zero-width characters.
    std::u32string combining;

    bool operator==(const ScreenCell&) const = default;
};

enum class CursorShape : std::uint8_t { Block, HollowBlock, Underline, Beam };

struct ScreenCursor {
    ScreenPosition position;
    CursorShape shape = CursorShape::Block;
    /// It is on the first cell of a wide character.
    bool wide = false;

    bool operator==(const ScreenCursor&) const = default;
};

/// A part of a picture, in fractions of its width and height.
struct TextureRegion {
    float min_u = 0;
    float min_v = 0;
    float max_u = 1;
    float max_v = 1;

    bool operator==(const TextureRegion&) const = default;
};

/// A visible piece of an inline image. Its place and size are in cells.
struct ImageDraw {
    std::shared_ptr<const InlineImage> image;
    TextureRegion texture;
    std::uint16_t row = 0;
    float column = 0;
    float width = 0;
    float height = 0;

    bool operator==(const ImageDraw&) const = default;
};

/// All that is needed to paint a terminal, with every colour resolved.
struct ScreenCopy {
    GridSize size{0, 0};
    /// Row by row.
    std::vector<ScreenCell> cells;
    std::vector<ImageDraw> images;
    /// Absent when the cursor is hidden or scrolled out of view.
    std::optional<ScreenCursor> cursor;
    Rgb default_background;
    Rgb cursor_color;

    [[nodiscard]] std::span<const ScreenCell> row(std::size_t index) const {
        return std::span(cells).subspan(index * size.columns, size.columns);
    }

    bool operator==(const ScreenCopy&) const = default;
};

/// The rows as UTF-8 without trailing blanks, each ended by a line feed.
std::string screen_text(const ScreenCopy& screen);

}  // namespace brisvane::term

#pragma once

#include <limits>
#include <span>
#include <string_view>

#include "brisvane/ui/font.hpp"
#include "brisvane/ui/geometry.hpp"
#include "brisvane/ui/texture.hpp"
#include "brisvane/ui/theme.hpp"

namespace brisvane::ui {

namespace detail {
class Canvas;
}

enum class Typeface : std::uint8_t { Regular, Strong, Monospace };

struct TextStyle {
    Color color = theme::TEXT;
    Typeface typeface = Typeface::Regular;
    float size = theme::TEXT_SIZE;
};

inline constexpr TextStyle BODY_STYLE{};
inline constexpr TextStyle WEAK_STYLE{.color = theme::WEAK_TEXT};
inline constexpr TextStyle SMALL_STYLE{.color = theme::WEAK_TEXT, .size = theme::SMALL_TEXT_SIZE};
inline constexpr TextStyle STRONG_STYLE{theme::STRONG_TEXT, Typeface::Strong};
inline constexpr TextStyle HEADING_STYLE{theme::STRONG_TEXT, Typeface::Strong, theme::HEADING_SIZE};
inline constexpr TextStyle WARNING_STYLE{.color = theme::WARNING_TEXT};
inline constexpr TextStyle ERROR_STYLE{.color = theme::ERROR_TEXT};
inline constexpr TextStyle MONOSPACE_STYLE{theme::TEXT, Typeface::Monospace, theme::MONOSPACE_TEXT_SIZE};

/// The height of one line of text.
float line_height(const TextStyle& style);

inline constexpr float UNLIMITED = std::numeric_limits<float>::infinity();

enum class Align : std::uint8_t { Start, Center, End };

// clang-format off
enum class Icon : std::uint8_t {
    None, Close, Plus, Check, ChevronRight, ChevronDown, ArrowUp, ArrowDown, ArrowRight,
    Folder, File, Terminal, Search, Warning, Play, Pause, Refresh,
};
// clang-format on

/// Draws in the points of a window, within a clip rectangle; later shapes cover earlier ones. It is cheap
/// to copy and valid for one frame. Rectangles and text are put on whole pixels.
///
/// Text is drawn as it stands, here and in every widget: nothing in it is markup, controls and direction
/// marks are invisible, and invalid UTF-8 shows as U+FFFD.
class Painter {
public:
    Painter(detail::Canvas& canvas, Rect clip, float opacity = 1);

    [[nodiscard]] Painter clipped(Rect rect) const;
    [[nodiscard]] Painter faded(float opacity) const;
    [[nodiscard]] Rect clip() const { return clip_; }
    [[nodiscard]] bool is_visible(Rect rect) const { return !clip_.intersection(rect).empty(); }
    /// Pixels per point.
    [[nodiscard]] float scale() const;

    void fill(Rect rect, Color color, float radius = 0) const;
    /// The line lies inside the rectangle and is at least one pixel wide.
    void outline(Rect rect, Color color, float width = 1, float radius = 0) const;
    void line(Point from, Point to, Color color, float width = 1) const;
    void polyline(std::span<const Point> points, Color color, float width = 1) const;
    /// Fills a convex polygon whose corners run clockwise.
    void polygon(std::span<const Point> points, Color color) const;
    void circle(Point center, float radius, Color color) const;
    void icon(Icon icon, Point center, Color color, float size = theme::ICON_SIZE) const;

    /// Stretches the `part` of a texture, in fractions of its size, over `rect`. Where `part` reaches
    /// beyond 0..1 the texture repeats, which is how to tile.
    void image(Rect rect, const Texture& texture, Rect part = {0, 0, 1, 1}, float opacity = 1) const;

    /// The size of text that breaks at line feeds and wraps at `wrap_width`.
    [[nodiscard]] Size measure(std::string_view text, const TextStyle& style = {},
                               float wrap_width = UNLIMITED) const;
    /// Draws such text from its top left corner.
    void text(Point corner, std::string_view text, const TextStyle& style = {},
              float wrap_width = UNLIMITED) const;
    /// The width of its widest piece that wrapping breaks only in a narrower line: a word, or a character
    /// of Japanese.
    [[nodiscard]] float widest_piece(std::string_view text, const TextStyle& style = {}) const;
    /// The width of text on one line. Measuring stops soon after `limit`, however long the text is.
    [[nodiscard]] float line_width(std::string_view text, const TextStyle& style = {},
                                   float limit = UNLIMITED) const;
    /// Draws one line, centred between top and bottom: the first, if there are several. True if it did not
    /// fit and ends in "…".
    bool text_in(Rect rect, std::string_view text, const TextStyle& style = {},
                 Align align = Align::Start) const;
    /// The same, but a line that does not fit starts with "…" and keeps its end.
    bool text_end_in(Rect rect, std::string_view text, const TextStyle& style = {}) const;

    /// Draws a character in the terminal cell whose top left corner is `cell`; fast enough to call for
    /// every cell of every frame. Glyphs of other fonts are fitted to the cell, and box lines and blocks
    /// fill it exactly, so that they join. Draw a combining mark after its base, with the same arguments.
    void glyph(const GridFont& font, Point cell, char32_t character, Color color,
               GlyphStyle style = {}) const;

private:
    detail::Canvas* canvas_;
    Rect clip_;
    float opacity_;
};

}  // namespace brisvane::ui

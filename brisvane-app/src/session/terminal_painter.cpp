/*
 * Paints a copy of a terminal's screen in layers, from the window's backdrop up to the input
 * method's composition. Each layer reads the same frame and places itself with the frame's grid
 * geometry. Backgrounds and line decorations are drawn in runs of equal style, while characters
 * are drawn cell by cell. The textures of inline pictures outlive the frame in a cache, which
 * counts paints to find those that are no longer used.
 */
#include "session/terminal_painter.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "brisvane/base/text.hpp"
#include "brisvane/base/utf8.hpp"

namespace brisvane::app {
namespace {

using term::ScreenCell;
using term::UnderlineKind;

/// Pictures out of view keep their textures for so many paints, unless together they take more than this.
constexpr std::uint64_t MAX_IDLE_PAINTS = 120;
// This is 67108864 bytes, counted over the pictures that the current paint did not use.
constexpr std::size_t MAX_IDLE_TEXTURE_BYTES = 64U << 20;

// In fractions of a cell.
constexpr float LINE_THICKNESS = 0.0625F;
constexpr float STRIKEOUT_DEPTH = 0.55F;
constexpr float UNDERLINE_CURSOR_HEIGHT = 0.1F;
constexpr float BEAM_CURSOR_WIDTH = 0.12F;

ui::Color opaque(Rgb color) {
    return {color.red, color.green, color.blue};
}

// Inverse video is resolved in this function and the next, so the layers built on them need not
// look at the flag.
Rgb foreground_of(const ScreenCell& cell) {
    return cell.inverse ? cell.background : cell.foreground;
}

Rgb background_of(const ScreenCell& cell) {
    return cell.inverse ? cell.foreground : cell.background;
}

struct Underline {
    UnderlineKind kind = UnderlineKind::None;
    Rgb color;

    bool operator==(const Underline&) const = default;
};

// No value means no line, which lets for_each_run skip the cell. Without a colour of its own the
// line takes the text's, after any inversion.
std::optional<Underline> underline_of(const ScreenCell& cell) {
    if (cell.underline == UnderlineKind::None || cell.hidden) return std::nullopt;
    return Underline{cell.underline, cell.underline_color.value_or(foreground_of(cell))};
}

std::optional<Rgb> strikeout_of(const ScreenCell& cell) {
    if (!cell.strikeout || cell.hidden) return std::nullopt;
    return foreground_of(cell);
}

/// The layers of one frame, which are drawn from back to front.
class ScreenPainter {
public:
    ScreenPainter(const ui::Painter& painter, const TerminalFrame& frame)
        : painter_(painter.clipped(frame.grid.view())),
          frame_(frame),
          screen_(frame.screen),
          grid_(frame.grid),
          cell_(frame.grid.cell()),
          pixel_(1 / cell_.scale),
          thickness_(whole_pixels(LINE_THICKNESS * cell_.height())) {}

    void backdrop() const {
        // Only this layer is faded by the window's opacity. The later ones use the plain painter,
        // so text and coloured cells keep their full strength.
        const ui::Painter painter = painter_.faded(frame_.backdrop.window_opacity);
        painter.fill(grid_.view(), opaque(screen_.default_background));
        if (frame_.backdrop.image) paint_background(painter, *frame_.backdrop.image, grid_.view());
    }

    void cell_backgrounds() const {
        const auto own_background = [&](const ScreenCell& cell) -> std::optional<Rgb> {
            // Cells with the default background are left out, or they would paint over the
            // backdrop and its picture.
            if (background_of(cell) == screen_.default_background) return std::nullopt;
            return background_of(cell);
        };
        for_each_run(own_background, [&](ui::Rect run, Rgb color) { painter_.fill(run, opaque(color)); });
    }

    void images(InlineTextureCache& textures) const {
        for (const term::ImageDraw& draw : screen_.images) {
            // The column is scaled here instead of being passed to corner, which takes whole cells
            // only.
            const ui::Point corner = grid_.corner(0, draw.row) + ui::Point{draw.column * cell_.width(), 0};
            painter_.image(ui::Rect::at(corner, {draw.width * cell_.width(), draw.height * cell_.height()}),
                           textures.texture(draw.image),
                           {draw.texture.min_u, draw.texture.min_v, draw.texture.max_u, draw.texture.max_v});
        }
        // Called even when no picture was drawn, because this is what ages the textures of
        // pictures that have gone out of view.
        textures.end_paint();
    }

    void text() const {
        for (std::size_t row = 0; row < screen_.size.rows; ++row) {
            const auto cells = screen_.row(row);
            for (std::size_t column = 0; column < cells.size(); ++column)
                glyphs(grid_.corner(column, row), cells[column], foreground_of(cells[column]));
        }
    }

    void decorations() const {
        // Drawing a whole run at once lets the pattern of a dotted, dashed or curly line continue
        // across cell borders.
        for_each_run(underline_of, [&](ui::Rect run, Underline line) { underline(run, line); });
        for_each_run(strikeout_of, [&](ui::Rect run, Rgb color) {
            const float top = run.top + whole_pixels(STRIKEOUT_DEPTH * cell_.height());
            painter_.fill({run.left, top, run.right, top + thickness_}, opaque(color));
        });
    }

    void cursor() const {
        if (!screen_.cursor) return;
        const ui::Color color = opaque(screen_.cursor_color);
        ui::Rect box = cursor_rect();
        // Without the focus every cursor becomes an outline, whatever shape the application chose.
        switch (frame_.focused ? screen_.cursor->shape : term::CursorShape::HollowBlock) {
            case term::CursorShape::HollowBlock: painter_.outline(box, color, pixel_); break;
            case term::CursorShape::Block: {
                const ScreenCell& cell = cell_under(*screen_.cursor);
                // The character under a block is normally drawn in its cell's background colour.
                // If that is also the cursor's colour it would be invisible, so the foreground is
                // used instead.
                const bool would_vanish = background_of(cell) == screen_.cursor_color;
                painter_.fill(box, color);
                // The block has just covered the character that the text layer drew, so it is
                // drawn again on top.
                glyphs(box.top_left(), cell, would_vanish ? foreground_of(cell) : background_of(cell));
                break;
            }
            case term::CursorShape::Underline:
                // For a cell 20 points high at scale 1 this leaves the lowest 2 pixels.
                box.top = box.bottom - whole_pixels(UNDERLINE_CURSOR_HEIGHT * cell_.height());
                painter_.fill(box, color);
                break;
            case term::CursorShape::Beam:
                box.right = box.left + whole_pixels(BEAM_CURSOR_WIDTH * cell_.width());
                painter_.fill(box, color);
                break;
        }
    }

    /// The composition covers the cells from the cursor on, and moves left rather than leave the view.
    void preedit() const {
        if (frame_.preedit.empty()) return;
        int cells = 0;
        for (const char32_t character : Characters(frame_.preedit)) cells += character_width(character);
        // At least one cell, so a composition of nothing but zero-width characters still gets a
        // box.
        const float width = static_cast<float>(std::max(cells, 1)) * cell_.width();
        const ui::Rect caret = cursor_rect();
        const ui::Rect area = grid_.cell_area();
        // The left limit is applied last and wins. With an area from 0 to 640, a caret at 632 and
        // a width of 16, the box starts at 624; one wider than the area starts at 0 and runs out
        // at the right.
        const float left = std::max(std::min(caret.left, area.right - width), area.left);
        const ui::Rect box{left, caret.top, left + width, caret.bottom};
        const ui::Color color =
            screen_.cursor ? opaque(foreground_of(cell_under(*screen_.cursor))) : ui::Color::hex(0xFFFFFF);

        // Covers the screen's own text below, which would otherwise show between the composed
        // characters.
        painter_.fill(box, opaque(screen_.default_background));
        ui::Point corner = box.top_left();
        int base_width = 0;
        for (const char32_t character : Characters(frame_.preedit)) {
            // The corner moves by the width of the previous base character, and only when a new
            // one comes. For a wide character, a combining mark and a narrow character, the first
            // two share offset 0 and the third is drawn at 2 cells.
            if (const int own_width = character_width(character); own_width > 0)
                corner.x += static_cast<float>(std::exchange(base_width, own_width)) * cell_.width();
            painter_.glyph(frame_.font, corner, character, color, {.wide = base_width == 2});
        }
        painter_.fill({box.left, box.bottom - pixel_, box.right, box.bottom}, color);
    }

    [[nodiscard]] ui::Rect cursor_rect() const {
        // Without a cursor a default one stands in, so the composition and the caller still get a
        // rectangle.
        const term::ScreenCursor cursor = screen_.cursor.value_or(term::ScreenCursor{});
        return grid_.span(cursor.position.column, cursor.position.row, cursor.wide ? 2 : 1);
    }

private:
    /// A length rounded to pixels, of which it has at least one.
    [[nodiscard]] float whole_pixels(float length) const {
        // A length of 0.3 pixels becomes 1 pixel instead of vanishing, and 2.4 becomes 2.
        return std::max(std::round(length * cell_.scale), 1.0F) * pixel_;
    }

    [[nodiscard]] const ScreenCell& cell_under(const term::ScreenCursor& cursor) const {
        // The cursor's position must lie within the screen, since it is used as an index as it is.
        return screen_.row(cursor.position.row)[cursor.position.column];
    }

    /// Draws each stretch of a row over which `style_of` gives one and the same value.
    void for_each_run(const auto& style_of, const auto& draw) const {
        for (std::size_t row = 0; row < screen_.size.rows; ++row) {
            const auto cells = screen_.row(row);
            for (std::size_t end = 0; end < cells.size();) {
                // Moving end on at once guarantees progress even for a cell without a style.
                // Styles A, A, none, B give one run of two cells at column 0 and one of a single
                // cell at column 3.
                const std::size_t start = end++;
                const auto style = style_of(cells[start]);
                if (!style) continue;
                while (end < cells.size() && style_of(cells[end]) == style) ++end;
                draw(grid_.span(start, row, end - start), *style);
            }
        }
    }

    void glyphs(ui::Point corner, const ScreenCell& cell, Rgb color) const {
        if (cell.hidden) return;
        const ui::GlyphStyle style{.bold = cell.bold, .italic = cell.italic, .wide = cell.wide};
        // A space needs no glyph, but marks combined with it are still drawn.
        if (cell.character != U' ') painter_.glyph(frame_.font, corner, cell.character, opaque(color), style);
        for (const char32_t mark : cell.combining)
            painter_.glyph(frame_.font, corner, mark, opaque(color), style);
    }

    void underline(ui::Rect run, Underline style) const {
        // Leaves one pixel free below the line, at the bottom edge of the cell.
        const float base = run.bottom - pixel_;
        const ui::Rect line{run.left, base - thickness_, run.right, base};
        const ui::Color color = opaque(style.color);
        switch (style.kind) {
            case UnderlineKind::None: break;
            case UnderlineKind::Single: painter_.fill(line, color); break;
            case UnderlineKind::Double:
                painter_.fill(line, color);
                // Two thicknesses up leaves a gap of one thickness between the lines.
                painter_.fill(line.moved({0, -2 * thickness_}), color);
                break;
            case UnderlineKind::Curly: zigzag(line, color); break;
            case UnderlineKind::Dotted: dashes(line, color, thickness_, 2 * thickness_); break;
            // Three thicknesses drawn and two left free, where a dotted line has one of each.
            case UnderlineKind::Dashed: dashes(line, color, 3 * thickness_, 5 * thickness_); break;
        }
    }

    void zigzag(ui::Rect line, ui::Color color) const {
        const float step = 2 * std::max(thickness_, 2 * pixel_);
        // The half pixel keeps a rounding error from costing the last point. A run of 8 pixels
        // with a step of 4 gives 3 points.
        std::vector<ui::Point> points(static_cast<std::size_t>((line.width() + pixel_ / 2) / step) + 1);
        for (std::size_t index = 0; index < points.size(); ++index) {
            points[index] = {line.left + static_cast<float>(index) * step,
                             index % 2 == 0 ? line.bottom - step : line.top};
        }
        // A run shorter than one step has a single point, which makes no line.
        if (points.size() > 1) painter_.polyline(points, color, thickness_);
    }

    void dashes(ui::Rect line, ui::Color color, float length, float period) const {
        const auto count = static_cast<int>(std::ceil(line.width() / period));
        for (int index = 0; index < count; ++index) {
            const float left = line.left + static_cast<float>(index) * period;
            // The last dash is cut off at the end of the run. A width of 8 with length 3 and
            // period 5 gives dashes from 0 to 3 and from 5 to 8.
            painter_.fill({left, line.top, std::min(left + length, line.right), line.bottom}, color);
        }
    }

    ui::Painter painter_;
    const TerminalFrame& frame_;
    const term::ScreenCopy& screen_;
    const GridGeometry& grid_;
    // Must stay declared before the next two: members are initialised in the order of declaration,
    // pixel_ reads the scale from here, and whole_pixels reads both for thickness_.
    CellMetrics cell_;
    /// These two are in points.
    float pixel_;
    float thickness_;
};

}  // namespace

// Creates the texture when an image's id is first seen and gives the kept one after that. Each
// call marks the entry as used in the current paint, which spares it in end_paint.
const ui::Texture& InlineTextureCache::texture(const std::shared_ptr<const term::InlineImage>& image) {
    Entry& entry = entries_[image->id];
    if (!entry.texture) {
        const ui::PixelSize size{static_cast<int>(image->width), static_cast<int>(image->height)};
        entry = {ui::Texture(size, image->pixels, image), image->pixels.size()};
    }
    entry.last_paint = paint_;
    return entry.texture;
}

void InlineTextureCache::end_paint() {
    std::size_t idle_bytes = 0;
    for (const auto& [id, entry] : entries_) {
        if (entry.last_paint != paint_) idle_bytes += entry.bytes;
    }
    // With a patience of 1, everything that this paint did not use is dropped. Otherwise a texture
    // last used in paint 10 goes at the end of paint 130.
    const std::uint64_t patience = idle_bytes > MAX_IDLE_TEXTURE_BYTES ? 1 : MAX_IDLE_PAINTS;
    // An entry used in this paint has a difference of 0 and always stays, since the patience is at
    // least 1.
    std::erase_if(entries_, [&](const auto& item) { return paint_ - item.second.last_paint >= patience; });
    ++paint_;
}

// The order of the calls is the order of the layers. Pictures lie over cell backgrounds but under
// text, the cursor must come after the text it covers, and the composition covers the cursor.
ui::Rect paint_screen(const ui::Painter& painter, const TerminalFrame& frame, InlineTextureCache& textures) {
    const ScreenPainter paint(painter, frame);
    paint.backdrop();
    paint.cell_backgrounds();
    paint.images(textures);
    paint.text();
    paint.decorations();
    paint.cursor();
    paint.preedit();
    return paint.cursor_rect();
}

}  // namespace brisvane::app

/*
 * Builds a picture of the visible part of the terminal that can be drawn without the emulator. For
 * each row in view, the cells are appended with their colours resolved, then runs of picture tiles
 * become draws, and then the selection flips its cells. The cursor comes last because it is placed
 * by looking at the finished cells. A second function turns such a copy into plain text.
 */
#include "screen_copier.hpp"

#include <algorithm>
#include <utility>

#include "brisvane/base/utf8.hpp"

namespace brisvane::term {
namespace {

/// A third of the way to the background, which is fainter on light and dark schemes alike.
Rgb faded(Rgb color, Rgb background) {
    // The sum is made in int, so it cannot overflow a byte. A value of 255 on a background of 0
    // gives 510 / 3 = 170.
    const auto mix = [](int own, int other) { return static_cast<std::uint8_t>((2 * own + other) / 3); };
    return {mix(color.red, background.red), mix(color.green, background.green),
            mix(color.blue, background.blue)};
}

class ColorResolver {
public:
    // Reverse video swaps only the two defaults; colours that a style names stay as they are. The
    // table is held by reference and must outlive the resolver.
    ColorResolver(const ColorTable& colors, bool reverse_video)
        : colors_(colors),
          foreground_(colors[reverse_video ? ColorTable::BACKGROUND : ColorTable::FOREGROUND]),
          background_(colors[reverse_video ? ColorTable::FOREGROUND : ColorTable::BACKGROUND]) {}

    [[nodiscard]] Rgb default_background() const { return background_; }

    /// A blank cell in a style.
    [[nodiscard]] ScreenCell blank_cell(const Style& style) const {
        using enum Attribute;
        const Rgb background = resolve(style.background).value_or(background_);
        const Rgb foreground = resolve(style.foreground, style.has(Bold)).value_or(foreground_);
        // Inverse is passed on as a flag and the colours are not swapped here, so the selection
        // can later flip it. Fading therefore mixes with the background as it was before any
        // inversion.
        return {.foreground = style.has(Faint) ? faded(foreground, background) : foreground,
                .background = background,
                .underline_color = resolve(style.underline_color),
                .underline = style.underline,
                .bold = style.has(Bold),
                .italic = style.has(Italic),
                .strikeout = style.has(Strikeout),
                .hidden = style.has(Hidden),
                .inverse = style.has(Inverse)};
    }

private:
    // Bold moves a basic colour up by 8, so index 1 becomes 9, and leaves the other kinds alone. A
    // default gives no value, since the caller knows which default applies. A new kind needs its
    // own case, as running past the switch is undefined.
    [[nodiscard]] std::optional<Rgb> resolve(Color color, bool bright = false) const {
        switch (color.kind()) {
            case Color::Kind::Default: return std::nullopt;
            case Color::Kind::Basic: return colors_[color.index() + (bright ? 8 : 0)];
            case Color::Kind::Indexed: return colors_[color.index()];
            case Color::Kind::Direct: return color.rgb();
        }
        std::unreachable();
    }

    const ColorTable& colors_;
    Rgb foreground_;
    Rgb background_;
};

void append_cells(const Line& line, int columns, const ColorResolver& resolver,
                  std::vector<ScreenCell>& cells) {
    const std::span<const StyleRun> runs = line.style_runs();
    std::size_t next_run = 0;
    int run_end = 0;
    Style style;
    ScreenCell blank = resolver.blank_cell(style);
    for (int column = 0; column < columns; ++column) {
        // True at column 0, which loads the first run. With runs ending at 3 and 5, styles load at
        // columns 0, 3 and 5, the last being the default. Each run must end beyond the one before,
        // or the equality is missed and later runs are never read.
        if (column == run_end) {
            // The cells after the last run have the default style.
            const bool in_runs = next_run < runs.size();
            const Style next = in_runs ? runs[next_run].style() : DEFAULT_STYLE;
            run_end = in_runs ? runs[next_run++].end() : columns;
            // Colours are resolved again only when the style differs, not for each cell.
            if (next != style) {
                style = next;
                blank = resolver.blank_cell(style);
            }
        }
        ScreenCell& cell = cells.emplace_back(blank);
        const Glyph glyph = line.glyph(column);
        cell.character = line.character(column);
        cell.wide = glyph.is_wide();
        cell.wide_spacer = glyph.is_spacer();
        if (glyph.has_attachment()) cell.combining = line.marks(column);
    }
}

/// How many cells from `column` on show neighbouring tiles of one row of a picture.
int tile_run_length(const Line& line, int column, int columns) {
    // The caller must have checked that there is a picture at `column`.
    const ImageRow& first = *line.image_row(column);
    int length = 1;
    for (; column + length < columns; ++length) {
        const ImageRow* next = line.image_row(column + length);
        if (next == nullptr || next->placement != first.placement || next->row != first.row) break;
        // Editing can part the tiles of a row. Tiles 0, 1, 5 side by side give a run of 2, and the
        // 5 starts another.
        if (line.glyph(column + length).tile_column() != line.glyph(column).tile_column() + length) break;
    }
    return length;
}

ImageDraw draw_of_tiles(const ImageRow& strip, int first_tile, int count) {
    const ImageExtent extent = strip.placement->extent;
    const auto left = static_cast<float>(first_tile);
    const auto top = static_cast<float>(strip.row);
    // The extent may end within a cell. With 2.5 columns, three tiles from 0 give a right edge of
    // 2.5, so the draw is 2.5 cells wide and the texture ends at 1. The caller fills in the row
    // and column.
    const float right = std::min(left + static_cast<float>(count), extent.columns);
    const float bottom = std::min(top + 1, extent.rows);
    return {
        .image = strip.placement->image,
        .texture = {left / extent.columns, top / extent.rows, right / extent.columns, bottom / extent.rows},
        .width = right - left,
        .height = bottom - top};
}

void collect_image_draws(const Line& line, int row, int columns, std::vector<ImageDraw>& draws) {
    for (int column = 0; column < columns && line.has_attachments();) {
        const ImageRow* strip = line.image_row(column);
        const int length = strip == nullptr ? 1 : tile_run_length(line, column, columns);
        // Tiles whose placement holds no image are passed over as a whole run.
        if (strip != nullptr && strip->placement->image) {
            ImageDraw& draw =
                draws.emplace_back(draw_of_tiles(*strip, line.glyph(column).tile_column(), length));
            draw.row = static_cast<std::uint16_t>(row);
            draw.column = static_cast<float>(column);
        }
        column += length;
    }
}

std::optional<ScreenCursor> visible_cursor(const Emulator& emulator, const ScreenCopy& copy) {
    const Cursor& cursor = emulator.screen.cursor();
    // Scrolling back moves the cursor down in the view. In 24 rows with an offset of 3, row 20
    // shows at 23, while row 21 would be at 24 and is out of view.
    const int row = cursor.row + emulator.screen.page().display_offset();
    if (!emulator.modes.cursor_visible || row >= copy.size.rows) return std::nullopt;
    // On the right half of a wide character, the cursor is drawn from its left half, so that it
    // covers both.
    const int column = copy.row(row)[cursor.column].wide_spacer ? cursor.column - 1 : cursor.column;
    return ScreenCursor{.position = {static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(row)},
                        .shape = emulator.modes.cursor_shape,
                        .wide = copy.row(row)[column].wide};
}

}  // namespace

void copy_visible_rows(const Emulator& emulator, ScreenCopy& copy) {
    const Page& page = emulator.screen.page();
    const ColorResolver resolver(emulator.colors, emulator.modes.reverse_video);
    copy.size = emulator.screen.size();
    copy.default_background = resolver.default_background();
    copy.cursor_color = emulator.colors[ColorTable::CURSOR];
    copy.images.clear();
    // Clearing keeps the vector's memory for the next copy into the same object.
    copy.cells.clear();
    copy.cells.reserve(std::size_t{copy.size.columns} * copy.size.rows);

    Line scratch;
    for (int row = 0; row < page.rows(); ++row) {
        // Rows of the history have negative indices: with an offset of 3, the top row in view is
        // -3. The selection is asked with this index, not with the row in view.
        const int index = row - page.display_offset();
        const Line& line = page.read_line(index, scratch);
        append_cells(line, page.columns(), resolver, copy.cells);
        collect_image_draws(line, row, page.columns(), copy.images);
        if (const auto& selection = page.selection()) {
            const auto [begin, end] = selection->columns_of(index, line, page.columns());
            // The row just appended is the end of `cells`, so this must follow append_cells.
            const auto cells = std::span(copy.cells).last(page.columns());
            // Flipped, not set, so that selected text which is already inverse still stands out.
            for (ScreenCell& cell : cells.subspan(begin, end - begin)) cell.inverse = !cell.inverse;
        }
    }
    copy.cursor = visible_cursor(emulator, copy);
}

std::string screen_text(const ScreenCopy& screen) {
    std::string text;
    for (std::size_t row = 0; row < screen.size.rows; ++row) {
        for (const ScreenCell& cell : screen.row(row)) {
            if (!cell.wide_spacer) append_utf8(text, cell.character);
            for (const char32_t mark : cell.combining) append_utf8(text, mark);
        }
        // The search covers all text so far, but in a blank row it stops at the line break before
        // it. If the first row is blank, npos + 1 is 0 and all its blanks go.
        text.erase(text.find_last_not_of(' ') + 1);
        text.push_back('\n');
    }
    return text;
}

}  // namespace brisvane::term

/*
 * Turns points on a page into a range of cells, then tells which columns of a line it covers and
 * what text it holds. A selection keeps two units made by `unit_at`, the one where it began and
 * the one it was last extended to, and `range` spans them in whichever order they lie. Lines that
 * wrap are followed as one when words and lines are looked up and when text is joined, except in a
 * block.
 */
#include "selection.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "brisvane/base/text.hpp"
#include "brisvane/base/utf8.hpp"
#include "page.hpp"

namespace brisvane::term {
namespace {

bool ends_word(char32_t character) {
    constexpr std::u32string_view SEPARATORS = U"\"'`()[]{}<>|,;‘’“”「」『』（）【】";
    return is_white_space(character) || SEPARATORS.contains(character);
}

bool is_in_word(const Line& line, int column) {
    const Glyph glyph = line.glyph(column);
    // A gap does not end a word, though `append_cells` gives it no text.
    if (glyph.kind() == Glyph::Kind::Gap) return true;
    // A spacer's character is in the cell to its left, so both halves of a wide character get the
    // same answer.
    return !ends_word(line.character(glyph.is_spacer() ? column - 1 : column));
}

Point word_begin(const Page& page, Point from) {
    Line scratch;
    for (int index = from.line, column = from.column;; --index, column = page.columns()) {
        const Line& line = page.read_line(index, scratch);
        while (column > 0 && is_in_word(line, column - 1)) --column;
        if (column < page.columns()) from = {index, column};
        if (column > 0 || index == page.oldest_line() || !page.is_wrapped(index - 1)) return from;
    }
}

Point word_end(const Page& page, Point from) {
    Line scratch;
    for (int index = from.line, column = from.column;; ++index, column = 0) {
        const Line& line = page.read_line(index, scratch);
        while (column < page.columns() && is_in_word(line, column)) ++column;
        // If the continued line starts with a separator, the end stays after the last cell of the
        // line above.
        if (column > 0) from = {index, column};
        if (column < page.columns() || index == page.rows() - 1 || !line.is_wrapped()) return from;
    }
}

TextRange word_at(const Page& page, Point point) {
    Line scratch;
    if (!is_in_word(page.read_line(point.line, scratch), point.column)) {
        // A separator is selected alone, as one cell.
        return {point, {point.line, point.column + 1}};
    }
    return {word_begin(page, point), word_end(page, point)};
}

TextRange whole_line_at(const Page& page, int index) {
    int first = index;
    int last = index;
    while (first > page.oldest_line() && page.is_wrapped(first - 1)) --first;
    while (last < page.rows() - 1 && page.is_wrapped(last)) ++last;
    return {{first, 0}, {last, page.columns()}};
}

TextRange unit_at(const Page& page, SelectionKind kind, Point point, Side side) {
    point.line = std::clamp(point.line, page.oldest_line(), page.rows() - 1);
    point.column = std::clamp(point.column, 0, page.columns() - 1);
    if (kind == SelectionKind::Word) return word_at(page, point);
    if (kind == SelectionKind::Line) return whole_line_at(page, point.line);
    // Comes after the clamping, so that the last of 80 columns can give boundary 80, past its
    // right edge.
    if (side == Side::Right) ++point.column;
    return {point, point};
}

void append_cells(std::string& text, const Line& line, ColumnRange columns) {
    for (int column = columns.begin; column < columns.end; ++column) {
        const Glyph glyph = line.glyph(column);
        if (glyph.is_spacer() || glyph.kind() == Glyph::Kind::Gap) continue;
        append_utf8(text, line.character(column));
        for (const char32_t mark : line.marks(column)) append_utf8(text, mark);
    }
}

void drop_trailing_blanks(std::string& text) {
    // In text of nothing but blanks, `npos + 1` is 0 and all is erased. A newline stops the
    // search, so lines already ended stay as they are.
    text.erase(text.find_last_not_of(' ') + 1);
}

}  // namespace

Selection::Selection(const Page& page, SelectionKind kind, Point point, Side side)
    : kind_(kind), anchor_(unit_at(page, kind, point, side)), head_(anchor_) {}

void Selection::extend(const Page& page, Point point, Side side) {
    head_ = unit_at(page, kind_, point, side);
}

TextRange Selection::range() const {
    // The least begin and the greatest end keep the first word whole when the selection is
    // extended back past it.
    TextRange whole{std::min(anchor_.begin, head_.begin), std::max(anchor_.end, head_.end)};
    // A block from {2, 10} to {5, 3} covers columns 3 to 10 of its lines.
    if (kind_ == SelectionKind::Block && whole.begin.column > whole.end.column) {
        std::swap(whole.begin.column, whole.end.column);
    }
    return whole;
}

bool Selection::is_empty() const {
    const auto [begin, end] = range();
    return begin.column == end.column && (begin.line == end.line || kind_ == SelectionKind::Block);
}

ColumnRange Selection::columns_of(int index, const Line& line, int width) const {
    const auto [begin, end] = range();
    if (index < begin.line || index > end.line) return {};
    const bool block = kind_ == SelectionKind::Block;
    ColumnRange columns{block || index == begin.line ? begin.column : 0,
                        block || index == end.line ? std::min(end.column, width) : width};
    if (columns.begin >= columns.end) return {};
    // A wide character that is cut by an edge is taken whole. If one fills columns 4 and 5, the
    // columns 5 to 8 become 4 to 8, and 2 to 5 become 2 to 6.
    if (line.glyph(columns.begin).is_spacer()) --columns.begin;
    if (line.glyph(columns.end).is_spacer()) ++columns.end;
    return columns;
}

std::string Selection::text(const Page& page) const {
    std::string text;
    Line scratch;
    for (int index = first_line(), last = last_line(); index <= last; ++index) {
        const Line& line = page.read_line(index, scratch);
        // A line that goes on gets no newline and keeps its trailing blanks, which may stand
        // between two words. A block ends each of its rows instead.
        const bool goes_on = line.is_wrapped() && kind_ != SelectionKind::Block && index < last;
        ColumnRange columns = columns_of(index, line, page.columns());
        if (!goes_on) columns.end = std::min(columns.end, line.length());
        append_cells(text, line, columns);
        if (goes_on) continue;
        drop_trailing_blanks(text);
        if (index < last) text.push_back('\n');
    }
    // The unused rows at the bottom of the screen are not text.
    while (text.ends_with("\n\n")) text.pop_back();
    return text;
}

void Selection::shift(int lines, int top, int bottom, int width) {
    const bool block = kind_ == SelectionKind::Block;
    for (Point* boundary : boundaries()) {
        boundary->line += lines;
        // Text lost at the top leaves the boundary at the start of the first line left. A block
        // keeps its columns, as they hold for every row.
        if (boundary->line < top) *boundary = {top, block ? boundary->column : 0};
        if (boundary->line > bottom) *boundary = {bottom, block ? boundary->column : width};
    }
}

}  // namespace brisvane::term

#pragma once

#include <array>
#include <string>

#include "brisvane/term/view.hpp"

namespace brisvane::term {

class Page;

/// The text between two cell boundaries. The column of a boundary is that of the cell after it.
struct TextRange {
    Point begin;
    Point end;
};

/// The columns from `begin` up to `end`.
struct ColumnRange {
    int begin = 0;
    int end = 0;
};

class Line;

/// Selected text of a page. Words and lines are looked up when the user moves an end, not when it is shown.
class Selection {
public:
    Selection(const Page& page, SelectionKind kind, Point point, Side side);
    void extend(const Page& page, Point point, Side side);

    [[nodiscard]] bool is_empty() const;
    [[nodiscard]] int first_line() const { return range().begin.line; }
    [[nodiscard]] int last_line() const { return range().end.line; }
    /// What is selected of the page's line `index`, widened to whole characters.
    [[nodiscard]] ColumnRange columns_of(int index, const Line& line, int width) const;
    [[nodiscard]] std::string text(const Page& page) const;

    /// Follows its text by `lines`, losing what leaves the lines from `top` to `bottom`.
    void shift(int lines, int top, int bottom, int width);
    /// The boundaries that must follow the text when it is re-wrapped.
    std::array<Point*, 4> boundaries() { return {&anchor_.begin, &anchor_.end, &head_.begin, &head_.end}; }

private:
    [[nodiscard]] TextRange range() const;

    SelectionKind kind_;
    /// The word, line or mere boundary where the selection began, and the one that it was extended to.
    TextRange anchor_;
    TextRange head_;
};

}  // namespace brisvane::term

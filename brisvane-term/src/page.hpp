#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "brisvane/term/view.hpp"
#include "line.hpp"
#include "packed_line.hpp"
#include "selection.hpp"

namespace brisvane::term {

/// The rows from `top` to `bottom`, both included.
struct RowRange {
    int top = 0;
    int bottom = 0;

    [[nodiscard]] int height() const { return bottom - top + 1; }
    [[nodiscard]] bool contains(int row) const { return row >= top && row <= bottom; }
};

/// The rows of one screen and the history above them, with the two things that must follow their text as it
/// moves: the view and the selection. Lines are counted from the top row; those of the history are negative.
class Page {
public:
    Page(GridSize size, int history_limit);
    // It keeps a place in its own history.
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    [[nodiscard]] int columns() const { return columns_; }
    [[nodiscard]] int rows() const { return static_cast<int>(row_count_); }
    [[nodiscard]] RowRange all_rows() const { return {0, rows() - 1}; }
    [[nodiscard]] int history_lines() const { return static_cast<int>(history_.size()); }
    [[nodiscard]] int oldest_line() const { return -history_lines(); }

    Line& row(int index) { return rows_[slot(index)]; }
    /// A row, or a line of the history unpacked into `scratch`.
    const Line& read_line(int index, Line& scratch) const;
    [[nodiscard]] bool is_wrapped(int index) const;

    /// Moves lines up. Those that leave the top of the screen go to the history.
    void scroll_up(RowRange region, int count, const Style& blank);
    /// Moves lines up. Those that leave the region are lost.
    void delete_lines(RowRange region, int count, const Style& blank);
    void insert_lines(RowRange region, int count, const Style& blank);
    void erase_rows(RowRange region, const Style& blank);
    /// Ends the wrapping of the line above a row and of the row itself, for a row that is about to hold
    /// other text.
    void separate_row(int index) {
        detach_from_line_above(index);
        row(index).set_wrapped(false);
    }

    void clear_history();
    void set_history_limit(int limit);

    /// Takes a new size and re-wraps all text to it. The cursor, whose column may be just past the last one,
    /// stays on its text and on the screen, and so does `saved_cursor`.
    void rewrap(GridSize size, Point& cursor, Point& saved_cursor);
    /// Takes a new size by cutting off what does not fit, for a screen that its application redraws.
    void crop(GridSize size);

    [[nodiscard]] int display_offset() const { return display_offset_; }
    void scroll_view(const ScrollRequest& request);

    std::optional<Selection>& selection() { return selection_; }
    [[nodiscard]] const std::optional<Selection>& selection() const { return selection_; }

private:
    [[nodiscard]] std::size_t slot(int index) const {
        const std::size_t place = first_slot_ + index;
        return place < row_count_ ? place : place - row_count_;
    }
    void blank_row(int index, const Style& blank);
    void keep_in_history(Line& line);
    void move_rows_up(RowRange region, int count, const Style& blank);
    /// Ends the wrapping of the line above a row that is about to hold other text.
    void detach_from_line_above(int index);
    /// Tells the selection that the lines of `region` moved down by `lines`, and only those of `kept` remain.
    void move_selection(RowRange region, int lines, RowRange kept);
    void trim_history();
    /// The history's line `index`, counted from the oldest.
    [[nodiscard]] PackedLine& history_line(std::size_t index) { return history_[history_slot(index)]; }
    [[nodiscard]] const PackedLine& history_line(std::size_t index) const {
        return history_[history_slot(index)];
    }
    [[nodiscard]] std::size_t history_slot(std::size_t index) const {
        const std::size_t place = (oldest_ ? *oldest_ - history_.begin() : 0) + index;
        return place < history_.size() ? place : place - history_.size();
    }
    /// Puts the oldest line first again, for what changes the history as a whole; `trim_history` ends that.
    void straighten_history();
    [[nodiscard]] int last_used_row(int cursor_row) const;
    /// Makes the lines of the history from `first` on the rows of the screen.
    void fill_rows_from_history(int first, int count);

    int columns_;
    /// A ring, so that scrolling moves no line.
    std::vector<Line> rows_;
    /// How many `rows_` holds, kept apart so that finding a row, as each piece of text written does, takes no
    /// division by a line's size.
    std::size_t row_count_;
    std::size_t first_slot_ = 0;
    /// Once full, also a ring: the newest line takes the place of the oldest, whose memory it reuses.
    std::deque<PackedLine> history_;
    /// The oldest line, when the history is full; adding none moves it.
    std::optional<std::deque<PackedLine>::iterator> oldest_;
    int history_limit_;
    int display_offset_ = 0;
    std::optional<Selection> selection_;
};

}  // namespace brisvane::term

/*
 * Keeps the screen's rows and the packed history above them, and scrolls, edits and resizes them.
 * The rows form a ring that starts at `first_slot_`, so scrolling the whole screen moves no line;
 * a full history is a ring too, starting at `oldest_`. Line numbers count from the top of the
 * screen, and negative ones reach into the history. Edits must keep the selection and the wrap
 * flag of the line above in step with the rows, and the history is straightened before it is
 * rewrapped or trimmed.
 */
#include "page.hpp"

#include <algorithm>
#include <utility>

#include "brisvane/base/match.hpp"
#include "rewrap.hpp"

namespace brisvane::term {

Page::Page(GridSize size, int history_limit)
    : columns_(size.columns), rows_(size.rows), row_count_(size.rows), history_limit_(history_limit) {}

const Line& Page::read_line(int index, Line& scratch) const {
    if (index >= 0) return rows_[slot(index)];
    // Line -1 is the newest in the history. It is unpacked into `scratch`, so the result lasts
    // only until that is reused.
    history_line(history_lines() + index).unpack(scratch);
    return scratch;
}

bool Page::is_wrapped(int index) const {
    return index >= 0 ? rows_[slot(index)].is_wrapped() : history_line(history_lines() + index).is_wrapped();
}

void Page::scroll_up(RowRange region, int count, const Style& blank) {
    // What nearly all output does at the bottom of the screen, taken in one step: the top row goes to the
    // history, which leaves it empty, and comes back as the bottom one.
    if (count == 1 && region.height() == rows() && history_limit_ > 0 && display_offset_ == 0 &&
        !selection_) {
        Line& top = rows_[first_slot_];
        keep_in_history(top);
        first_slot_ = slot(1);
        if (blank != DEFAULT_STYLE) top.erase(0, columns_, blank);
        return;
    }
    count = std::min(count, region.height());
    if (region.top > 0 || history_limit_ == 0) {
        move_selection(region, -count, region);
    } else {
        const int oldest = oldest_line();
        for (int index = 0; index < count; ++index) keep_in_history(row(index));
        // A view scrolled back moves with its text: at offset 5, two new lines make it 7, up to
        // the oldest line kept.
        if (display_offset_ > 0) display_offset_ = std::min(display_offset_ + count, history_lines());
        if (selection_) move_selection({oldest, region.bottom}, -count, {oldest_line(), region.bottom});
    }
    // For a region at the top, the line above is the one just sent to the history, whose wrap onto
    // the next still holds.
    if (region.top > 0) detach_from_line_above(region.top);
    move_rows_up(region, count, blank);
}

void Page::delete_lines(RowRange region, int count, const Style& blank) {
    count = std::min(count, region.height());
    move_selection(region, -count, region);
    detach_from_line_above(region.top);
    move_rows_up(region, count, blank);
}

void Page::insert_lines(RowRange region, int count, const Style& blank) {
    count = std::min(count, region.height());
    move_selection(region, count, region);
    detach_from_line_above(region.top);
    // From the bottom up, so that the rows pushed out end at the top, where they are blanked: in
    // rows 2 to 5 with a count of 1, the old row 5 ends in row 2 and the others move down by one.
    for (int index = region.bottom; index >= region.top + count; --index) {
        swap(row(index), row(index - count));
    }
    for (int index = region.top; index < region.top + count; ++index) blank_row(index, blank);
    row(region.bottom).set_wrapped(false);
}

void Page::erase_rows(RowRange region, const Style& blank) {
    if (region.height() <= 0) return;
    // A shift by the full height pushes any selection inside out of the region, which drops it.
    move_selection(region, region.height(), region);
    detach_from_line_above(region.top);
    for (int index = region.top; index <= region.bottom; ++index) blank_row(index, blank);
}

void Page::clear_history() {
    const int limit = history_limit_;
    set_history_limit(0);
    history_limit_ = limit;
}

void Page::set_history_limit(int limit) {
    history_limit_ = limit;
    trim_history();
}

void Page::rewrap(GridSize size, Point& cursor, Point& saved_cursor) {
    const int used_rows = last_used_row(cursor.line) + 1;
    const bool was_full = used_rows == rows();
    Point screen_top{0, 0};
    Point view_top{-display_offset_, 0};
    std::vector<Point*> points{&cursor, &saved_cursor, &screen_top, &view_top};
    if (selection_) std::ranges::copy(selection_->boundaries(), std::back_inserter(points));

    // For a while the history holds all the text, and the points count its lines.
    for (Point* point : points) point->line += history_lines();
    straighten_history();
    for (int index = 0; index < used_rows; ++index) history_.emplace_back().pack(row(index));
    if (size.columns != columns_) {
        const RewrapLimits limits{.lines = history_limit_ + size.rows, .spared_line = screen_top.line};
        rewrap_lines(history_, columns_, size.columns, limits, points);
    }
    columns_ = size.columns;

    // Text that reached the bottom stays there. A screen with room left keeps its top, so `clear` lasts.
    const int lowest_top = std::max(history_lines() - size.rows, was_full ? 0 : screen_top.line);
    // At an unchanged width, a full screen of 24 rows under 100 lines of history that grows to 30
    // rows gives 124 - 30 = 94, so six lines come back. With only 10 rows in use the top stays at
    // 100. The minimum keeps the cursor's line from ending above the screen.
    const int top = std::min(lowest_top, cursor.line);
    fill_rows_from_history(top, size.rows);
    for (Point* point : points) point->line = std::min(point->line - top, rows() - 1);
    // The line of the saved cursor may have ended in the history, but a cursor must lie on the
    // screen.
    saved_cursor.line = std::max(saved_cursor.line, 0);
    if (display_offset_ > 0) display_offset_ = std::max(-view_top.line, 0);
    trim_history();
}

void Page::crop(GridSize size) {
    // Row 0 goes to slot 0 first, as the resize cuts from the end of the vector and must take the
    // bottom rows.
    std::ranges::rotate(rows_, rows_.begin() + static_cast<std::ptrdiff_t>(first_slot_));
    first_slot_ = 0;
    rows_.resize(size.rows);
    row_count_ = size.rows;
    if (size.columns != columns_) {
        for (Line& line : rows_) {
            line.truncate(size.columns);
            line.set_wrapped(false);
        }
    }
    columns_ = size.columns;
    selection_.reset();
}

void Page::scroll_view(const ScrollRequest& request) {
    const std::int64_t offset = display_offset_;
    const std::int64_t wanted = match(
        request, [&](ScrollLines delta) { return offset + delta.lines; },
        [](ScrollToOffset target) { return std::int64_t{target.offset}; },
        [&](ScrollStep step) -> std::int64_t {
            switch (step) {
                case ScrollStep::PageUp: return offset + rows();
                case ScrollStep::PageDown: return offset - rows();
                case ScrollStep::Top: return history_lines();
                case ScrollStep::Bottom: return 0;
            }
            std::unreachable();
        });
    display_offset_ = static_cast<int>(std::clamp<std::int64_t>(wanted, 0, history_lines()));
}

void Page::blank_row(int index, const Style& blank) {
    row(index).clear();
    if (blank != DEFAULT_STYLE) row(index).erase(0, columns_, blank);
}

void Page::keep_in_history(Line& line) {
    // `oldest_` stays empty until the history is full; only then are lines overwritten. At a limit
    // of 3 with A, B and C held, a fourth line D replaces A and the oldest becomes B. Callers make
    // sure that the limit is not zero.
    if (!oldest_) {
        history_.emplace_back().pack(line);
        if (history_lines() == history_limit_) oldest_ = history_.begin();
        return;
    }
    // The oldest line makes room, and its memory serves the newest.
    auto& oldest = *oldest_;
    oldest->pack(line);
    if (++oldest == history_.end()) oldest = history_.begin();
}

void Page::move_rows_up(RowRange region, int count, const Style& blank) {
    if (region.height() == rows()) {
        first_slot_ = slot(count);
    } else {
        for (int index = region.top; index <= region.bottom - count; ++index) {
            swap(row(index), row(index + count));
        }
    }
    for (int index = region.bottom - count + 1; index <= region.bottom; ++index) blank_row(index, blank);
}

// A wrap flag says that the text goes on in the next line. Once that line is replaced the flag
// must go, or rewrapping would join unrelated text.
void Page::detach_from_line_above(int index) {
    if (index > 0) {
        row(index - 1).set_wrapped(false);
    } else if (!history_.empty()) {
        history_line(history_.size() - 1).end_wrapping();
    }
}

void Page::move_selection(RowRange region, int lines, RowRange kept) {
    if (!selection_) return;
    const int first = selection_->first_line();
    const int last = selection_->last_line();
    if (last < region.top || first > region.bottom) return;
    // A selection that lies partly in the moving region cannot follow it in one piece. One that
    // lies inside but lands partly outside `kept` is shifted with those bounds instead of dropped.
    const bool torn = first < region.top || last > region.bottom;
    const bool gone = last + lines < kept.top || first + lines > kept.bottom;
    if (torn || gone) return selection_.reset();
    selection_->shift(lines, kept.top, kept.bottom, columns_);
}

void Page::trim_history() {
    const RowRange before{oldest_line(), rows() - 1};
    straighten_history();
    if (history_lines() > history_limit_) history_.erase(history_.begin(), history_.end() - history_limit_);
    if (history_limit_ > 0 && history_lines() == history_limit_) oldest_ = history_.begin();
    display_offset_ = std::min(display_offset_, history_lines());
    move_selection(before, 0, {oldest_line(), rows() - 1});
}

void Page::straighten_history() {
    if (oldest_) std::rotate(history_.begin(), *oldest_, history_.end());
    oldest_.reset();
}

int Page::last_used_row(int cursor_row) const {
    int index = rows() - 1;
    while (index > cursor_row && rows_[slot(index)].text_length() == 0) --index;
    return index;
}

void Page::fill_rows_from_history(int first, int count) {
    rows_.assign(count, Line());
    row_count_ = rows_.size();
    first_slot_ = 0;
    for (int index = 0; index < count && first + index < history_lines(); ++index) {
        history_[first + index].unpack(rows_[index]);
    }
    rows_.back().set_wrapped(false);
    // The lines now on the screen leave the history, so that none is held twice.
    history_.resize(first);
}

}  // namespace brisvane::term

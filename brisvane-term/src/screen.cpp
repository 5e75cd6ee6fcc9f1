/*
 * Moves the cursor, edits cells and lines, and switches, resets and resizes the two pages. Both
 * pages share one cursor, pen and pair of margins, while each has its own saved cursor. Edits go
 * through page() and line(), so they reach whichever page is shown, and most also drop a pending
 * wrap. The main page decides the size, so after a resize everything else is fitted to it.
 */
#include "screen.hpp"

#include <algorithm>

namespace brisvane::term {
namespace {

// Gives the cursor as a point between cells. In 80 columns, a cursor in column 79 with a wrap
// pending becomes column 80, and move_to_boundary turns that back into 79 and pending.
Point boundary_of(const Cursor& cursor) {
    return {cursor.row, cursor.column + (cursor.pending_wrap ? 1 : 0)};
}

void move_to_boundary(Cursor& cursor, Point boundary, int columns) {
    cursor.row = boundary.line;
    cursor.column = std::min(boundary.column, columns - 1);
    cursor.pending_wrap = boundary.column >= columns;
}

}  // namespace

Screen::Screen(GridSize size, int history_limit)
    : main_(size, history_limit), alternate_(size, 0), margins_(main_.all_rows()), tab_stops_(size.columns) {}

void Screen::move_rows(int count) {
    // A margin only stops a cursor coming from its inner side. With margins 5 to 10, moving up
    // from row 12 ends at 5, but from row 3 it can reach 0.
    const int highest = cursor_.row >= margins_.top ? margins_.top : 0;
    const int lowest = cursor_.row <= margins_.bottom ? margins_.bottom : rows() - 1;
    cursor_.row = std::clamp(cursor_.row + count, highest, lowest);
    cursor_.pending_wrap = false;
}

void Screen::move_tabs(int count) {
    const int column = tab_stops_.from(cursor_.column, count);
    // A tab that goes nowhere leaves a pending wrap in place.
    if (column != cursor_.column) move_to_column(column);
}

void Screen::line_feed() {
    cursor_.pending_wrap = false;
    if (cursor_.row == margins_.bottom) return scroll_up(1);
    move_rows(1);
}

void Screen::reverse_line_feed() {
    cursor_.pending_wrap = false;
    if (cursor_.row == margins_.top) return scroll_down(1);
    move_rows(-1);
}

void Screen::restore_cursor() {
    cursor_ = saved_cursor();
    // Read after the copy, because the restored origin mode decides the range, and the margins may
    // have changed since the save.
    const RowRange range = addressable_rows();
    cursor_.row = std::clamp(cursor_.row, range.top, range.bottom);
}

void Screen::erase_in_line(ErasePart part) {
    cursor_.pending_wrap = false;
    if (part == ErasePart::ToCursor) {
        line().erase(0, cursor_.column + 1, blank());
        return separate_if_whole(0, cursor_.column + 1);
    }
    const int from = part == ErasePart::All ? 0 : cursor_.column;
    // A line can be longer than the screen, as rewrapping keeps a picture that is too wide. The
    // erase below ends at columns() and would not reach those cells.
    line().truncate(from);
    line().erase(from, columns(), blank());
    line().set_wrapped(false);
    separate_if_whole(from, columns());
}

void Screen::erase_in_display(ErasePart part) {
    RowRange whole_rows = main_.all_rows();
    // The cursor's own row is left to erase_in_line. The range may be empty: with the cursor in
    // row 0 it runs from 0 to -1.
    if (part == ErasePart::ToCursor) whole_rows.bottom = cursor_.row - 1;
    if (part == ErasePart::FromCursor) whole_rows.top = cursor_.column == 0 ? cursor_.row : cursor_.row + 1;
    erase_in_line(part);
    page().erase_rows(whole_rows, blank());
}

void Screen::erase_cells(int count) {
    cursor_.pending_wrap = false;
    const int to = std::min(cursor_.column + count, columns());
    line().erase(cursor_.column, to, blank());
    separate_if_whole(cursor_.column, to);
}

void Screen::insert_cells(int count) {
    cursor_.pending_wrap = false;
    line().insert_cells(cursor_.column, count, columns(), blank());
}

void Screen::delete_cells(int count) {
    cursor_.pending_wrap = false;
    line().delete_cells(cursor_.column, count, columns(), blank());
    separate_if_whole(cursor_.column, cursor_.column + count);
}

void Screen::insert_lines(int count) {
    if (!margins_.contains(cursor_.row)) return;
    page().insert_lines({cursor_.row, margins_.bottom}, count, blank());
    move_to_column(0);
}

void Screen::delete_lines(int count) {
    if (!margins_.contains(cursor_.row)) return;
    page().delete_lines({cursor_.row, margins_.bottom}, count, blank());
    move_to_column(0);
}

void Screen::set_origin_mode(bool on) {
    cursor_.origin_mode = on;
    move_to(0, 0);
}

void Screen::set_margins(RowRange margins) {
    margins.bottom = std::min(margins.bottom, rows() - 1);
    // Checked after the clamp: on 24 rows, 23 to 99 shrinks to one row and is ignored. A screen of
    // one row accepts that single row.
    if (margins.height() < std::min(2, rows())) return;
    margins_ = margins;
    move_to(0, 0);
}

void Screen::use_alternate_page(bool on) {
    // Without this, a repeated switch would overwrite left_main_at_ with a place on the alternate
    // page.
    if (on == on_alternate_) return;
    // These act on the page being left, so they must precede the change of on_alternate_.
    page().selection().reset();
    page().scroll_view(ScrollStep::Bottom);
    if (on) left_main_at_ = boundary_of(cursor_);
    on_alternate_ = on;
}

void Screen::soft_reset() {
    cursor_ = {.row = cursor_.row, .column = cursor_.column};
    saved_cursor() = {};
    margins_ = main_.all_rows();
    autowrap_ = true;
    insert_mode_ = false;
}

void Screen::reset() {
    // Comes first so that soft_reset clears the main page's saved cursor; the alternate one is
    // cleared below.
    use_alternate_page(false);
    soft_reset();
    cursor_ = saved_on_alternate_ = {};
    tab_stops_ = TabStops(columns());
    last_character_ = 0;
    for (Page* each : {&main_, &alternate_}) each->erase_rows(each->all_rows(), Style());
}

void Screen::resize(GridSize size) {
    Point cursor = on_alternate_ ? left_main_at_ : boundary_of(cursor_);
    Point saved = boundary_of(saved_on_main_);
    // From here on columns() and rows() give the new size, and both points have moved with their
    // text.
    main_.rewrap(size, cursor, saved);
    move_to_boundary(saved_on_main_, saved, columns());
    if (on_alternate_) {
        left_main_at_ = cursor;
        confine(cursor_);
    } else {
        move_to_boundary(cursor_, cursor, columns());
    }

    alternate_.crop(size);
    confine(saved_on_alternate_);
    margins_ = main_.all_rows();
    tab_stops_.resize(columns());
}

void Screen::drop_unused_attachments() {
    for (Page* each : {&main_, &alternate_}) {
        for (int row = 0; row < rows(); ++row) each->row(row).drop_unused_attachments();
    }
}

void Screen::separate_if_whole(int from, int to) {
    if (from == 0 && to >= columns()) page().separate_row(cursor_.row);
}

void Screen::confine(Cursor& cursor) const {
    cursor.row = std::min(cursor.row, rows() - 1);
    cursor.column = std::min(cursor.column, columns() - 1);
    // On a wider screen the old last column has a free cell beside it, so a pending wrap would be
    // wrong.
    cursor.pending_wrap = false;
}

}  // namespace brisvane::term

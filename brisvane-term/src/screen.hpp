#pragma once

#include <algorithm>
#include <memory>
#include <string_view>

#include "charset.hpp"
#include "page.hpp"
#include "tab_stops.hpp"

namespace brisvane::term {

/// All that "save cursor" saves.
struct Cursor {
    int row = 0;
    int column = 0;
    /// The last column has been written, so the next character belongs on the next line.
    bool pending_wrap = false;
    /// Rows are counted from the top margin, and the cursor stays between the margins.
    bool origin_mode = false;
    Style pen;
    Charsets charsets;
};

/// The part of a line or of the screen to erase. The cursor's own cell belongs to each.
/// The order is that of the numbers by which sequences select them.
enum class ErasePart : std::uint8_t { FromCursor, ToCursor, All };

/// The main and the alternate page, and the cursor that writes on one of them. It knows nothing of bytes or
/// sequences. Rows and columns count from 0, and any count or place is clamped.
class Screen {
public:
    Screen(GridSize size, int history_limit);

    [[nodiscard]] int columns() const { return main_.columns(); }
    [[nodiscard]] int rows() const { return main_.rows(); }
    [[nodiscard]] GridSize size() const {
        return {static_cast<std::uint16_t>(columns()), static_cast<std::uint16_t>(rows())};
    }
    Page& page() { return on_alternate_ ? alternate_ : main_; }
    [[nodiscard]] const Page& page() const { return on_alternate_ ? alternate_ : main_; }
    Page& main_page() { return main_; }
    [[nodiscard]] const Cursor& cursor() const { return cursor_; }
    Style& pen() { return cursor_.pen; }
    Charsets& charsets() { return cursor_.charsets; }
    TabStops& tab_stops() { return tab_stops_; }

    // Writing

    void print_ascii(std::string_view text);
    void print(std::u32string_view text);
    /// Writes the character written last again, when nothing but text has come since; the repeat itself is
    /// something else.
    void repeat_last_character(int count);
    /// What comes between a character and a repeat, other than text, leaves the repeat nothing to write.
    void forget_last_character() { last_character_ = 0; }
    /// Covers cells from the cursor on with a picture, scrolling as needed, and leaves the cursor behind it.
    void place_image(const std::shared_ptr<const Placement>& placement);
    /// Fills the screen with the letter E.
    void show_alignment_pattern();

    // Moving the cursor

    /// The cursor's row as the application counts it, which depends on the origin mode.
    [[nodiscard]] int addressed_row() const { return cursor_.row - addressable_rows().top; }
    /// Inline, as programs that update a screen a few cells at a time place the cursor before each.
    void move_to(int addressed_row, int column) {
        const RowRange range = addressable_rows();
        cursor_.row = std::clamp(range.top + addressed_row, range.top, range.bottom);
        move_to_column(column);
    }
    void move_to_column(int column) {
        cursor_.column = std::clamp(column, 0, columns() - 1);
        cursor_.pending_wrap = false;
    }
    /// Moves down, or up if negative. A margin stops a cursor that is not already beyond it.
    void move_rows(int count);
    void move_tabs(int count);
    void line_feed();
    void reverse_line_feed();
    void save_cursor() { saved_cursor() = cursor_; }
    void restore_cursor();

    // Editing

    void erase_in_line(ErasePart part);
    void erase_in_display(ErasePart part);
    void erase_cells(int count);
    void insert_cells(int count);
    void delete_cells(int count);
    void insert_lines(int count);
    void delete_lines(int count);
    void scroll_up(int count) { page().scroll_up(margins_, count, blank()); }
    void scroll_down(int count) { page().insert_lines(margins_, count, blank()); }

    // Modes

    [[nodiscard]] bool autowrap() const { return autowrap_; }
    void set_autowrap(bool on) { autowrap_ = on; }
    [[nodiscard]] bool insert_mode() const { return insert_mode_; }
    void set_insert_mode(bool on) { insert_mode_ = on; }
    void set_origin_mode(bool on);
    /// Ignored unless the margins enclose at least two rows.
    void set_margins(RowRange margins);
    [[nodiscard]] bool on_alternate_page() const { return on_alternate_; }
    void use_alternate_page(bool on);

    /// Restores modes, margins, pen and character sets, but leaves the text and the cursor's place alone.
    void soft_reset();
    /// Restores everything but the history.
    void reset();

    void resize(GridSize size);
    /// Lets go of pictures whose cells have all been overwritten.
    void drop_unused_attachments();

private:
    Line& line() { return page().row(cursor_.row); }
    Cursor& saved_cursor() { return on_alternate_ ? saved_on_alternate_ : saved_on_main_; }
    /// Erased cells take the pen's background.
    [[nodiscard]] Style blank() const { return {.background = cursor_.pen.background}; }
    [[nodiscard]] RowRange addressable_rows() const {
        return cursor_.origin_mode ? margins_ : main_.all_rows();
    }

    /// Text in character sets other than ASCII, which is rare enough to be kept out of the way of the rest.
    [[gnu::noinline]] void print_ascii_translated(std::string_view text);
    /// ASCII that goes on past the cursor's row, or comes after its last column was written.
    [[gnu::noinline]] void print_ascii_lines(std::string_view text);
    [[gnu::noinline]] void print_in_charsets(std::u32string_view text);
    /// Writes the start of `text`, as far as it lies on one line and is not a mark, and returns the rest.
    std::u32string_view print_run(std::u32string_view text);
    void print_translated(std::u32string_view text);
    void add_mark(char32_t mark);
    /// Moves the cursor to where a character of this width fits.
    void make_room(int width) {
        if (cursor_.pending_wrap || cursor_.column + width > columns()) go_where_it_fits(width);
    }
    void go_where_it_fits(int width);
    /// The next `count` cells, with the pen's style; the cursor moves behind them. Each piece of text takes
    /// this way, so it is kept within the writers.
    [[gnu::always_inline]] std::span<Glyph> advance(int count) {
        const int column = cursor_.column;
        Line& row = line();
        if (insert_mode_) row.insert_cells(column, count, columns(), DEFAULT_STYLE);
        move_behind(column + count);
        return row.overwrite(column, count, cursor_.pen);
    }
    void move_behind(int end_column) {
        cursor_.pending_wrap = end_column == columns();
        cursor_.column = std::min(end_column, columns() - 1);
    }
    /// A row whose cells from `from` up to `to` were just emptied, if that was all of them, no longer goes on
    /// from the line above or into the line below: what is written there next is a line of its own.
    void separate_if_whole(int from, int to);
    void confine(Cursor& cursor) const;

    Page main_;
    Page alternate_;
    bool on_alternate_ = false;
    /// Where the main page's cursor was, which a resize keeps in view while the alternate page is shown.
    Point left_main_at_;
    Cursor cursor_;
    Cursor saved_on_main_;
    Cursor saved_on_alternate_;
    RowRange margins_;
    TabStops tab_stops_;
    bool autowrap_ = true;
    bool insert_mode_ = false;
    char32_t last_character_ = 0;
};

}  // namespace brisvane::term

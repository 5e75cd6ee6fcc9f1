/*
 * Resizes terminals that hold known output and compares their rows, text, view and selection with
 * what should remain. Lines wrapped by the terminal are joined and wrapped again at the new width,
 * while lines ended by the program stay apart. `rows` gives the visible rows, each closed by a
 * bar, and `all_text` includes the history with wrapped rows joined. The tests also cover which
 * rows are lost to the history limit and how the main screen changes behind the alternate one.
 */
#include <gtest/gtest.h>

#include "test_terminal.hpp"

namespace brisvane::term {
namespace {

TEST(Resize, KeepsTheCursorOnItsText) {
    struct Resizing {
        std::string_view what;
        std::string_view output;
        GridSize size;
        /// After a star is written at the cursor.
        std::string_view rows;
    };
    // In "within a line" the cursor stands on the e. At width 3 the text becomes abc, def and gh,
    // so the star replaces the e in the second row. In the last case the star ends up beside the c
    // in a single row, so a size of 0 by 0 is raised to 2 by 1.
    for (const auto& [what, output, size, rows] : std::initializer_list<Resizing>{
             {"narrower", "abcde\r\n$ ", {4, 3}, "abcd|e|$ *|"},
             {"wider", "abcdefgh", {10, 3}, "abcdefgh*|||"},
             {"within a line", "abcdefgh\e[1;5H", {3, 3}, "abc|d*f|gh|"},
             {"just behind a line that becomes full", "abcd", {4, 3}, "abcd|*||"},
             {"a pending wrap that gets room", "abcdef", {8, 3}, "abcdef*|||"},
             {"far behind the text", "a\e[6G", {3, 3}, "a *|||"},
             {"wide characters stay whole", "a日本語", {4, 3}, "a日|本語|*|"},
             {"and leave no gap", "a日本語", {9, 3}, "a日本語*|||"},
             {"a full line is not a wrapped one", "abcdef\r\ng", {9, 3}, "abcdef|g*||"},
             {"erasing ends a wrap", "abcdefgh\e[1;4H\e[K", {9, 3}, "abc*|gh||"},
             {"coloured blanks earn no line", "a\e[41m\e[K\e[m\r\n", {2, 3}, "a|*||"},
             {"lower: unused rows go first", "1\r\n2", {6, 2}, "1|2*|"},
             {"lower: then the top", "1\r\n2\r\n3", {6, 2}, "2|3*|"},
             {"higher: history returns", "1\r\n2\r\n3\r\n4", {6, 5}, "1|2|3|4*||"},
             {"but not onto a cleared screen", "1\r\n2\r\n3\r\n4\e[H\e[2J", {5, 4}, "*||||"},
             {"the smallest size", "abc", {0, 0}, "c*|"},
         }) {
        TestTerminal terminal(6, 3);
        terminal.feed(output);
        terminal.resize(size.columns, size.rows);
        // Written after the resize, so the star marks the cell to which the cursor was carried.
        terminal.feed("*");
        EXPECT_EQ(terminal.rows(), rows) << what;
    }
}

TEST(Resize, ARowErasedWholeHoldsALineOfItsOwn) {
    for (const auto& [what, output, expected] : std::initializer_list<Case>{
             {"erase the row", "\r\e[2Kxy", "ABCDEFGHIJ|xy|UVW|"},
             {"from its first column", "\r\e[Kxy", "ABCDEFGHIJ|xy|UVW|"},
             {"up to its last column", "\e[10G\e[1K\rxy", "ABCDEFGHIJ|xy|UVW|"},
             {"all its cells", "\r\e[10Xxy", "ABCDEFGHIJ|xy|UVW|"},
             {"delete all its cells", "\r\e[10Pxy", "ABCDEFGHIJ|xy|UVW|"},
             {"and below", "\r\e[Jxy", "ABCDEFGHIJ|xy||"},
             {"but not a part of it", "\e[4G\e[1Kxy", "ABCDEFGHIJ   xyPQRSTUVW|||"},
             {"nor some cells", "\r\e[9X\e[8G\e[3Pxy", "ABCDEFGHIJ       xy UVW|||"},
             {"nor text written over it", "\rxy", "ABCDEFGHIJxyMNOPQRSTUVW|||"},
         }) {
        TestTerminal terminal(10, 3);
        // The 23 letters fill rows of 10, 10 and 3, and the cursor goes up to the K. At width 30
        // they join again unless the middle row was erased whole. Erasing its first 4 cells and
        // writing xy from the fourth leaves three blanks, xy and PQRST, still joined on both
        // sides.
        terminal.feed("ABCDEFGHIJKLMNOPQRSTUVW\e[A" + output);
        terminal.resize(30, 3);
        EXPECT_EQ(terminal.rows(), expected) << what;
    }

    TestTerminal below_the_history(10, 2);
    // The first ten letters have scrolled into the history, so erasing the row below must end a
    // wrap that begins there.
    below_the_history.feed("ABCDEFGHIJKLMNO\r\n3\e[H\e[2Kxy");
    below_the_history.resize(30, 4);
    EXPECT_EQ(below_the_history.rows(), "ABCDEFGHIJ|xy|3||");
}

TEST(Resize, LosesNoTextAtAnySize) {
    // The limit of 1000 lines keeps the history from dropping any, even at width 2.
    TestTerminal terminal(20, 5, 1000);
    for (int line = 0; line < 12; ++line) {
        // The run of x grows by 3 each time, so the wide characters meet the right edge at
        // different places.
        terminal.feed(std::string(line * 3, 'x') + "日本語 e\u0301  spaced   out 😀\r\n\r\n");
    }
    terminal.feed("$ ");
    const std::string text = terminal.all_text();
    const std::string rows = terminal.rows();
    // Each size starts from the result of the one before, so losses would add up. The last is the
    // starting size, which lets the rows themselves be compared at the end.
    for (const GridSize size : {GridSize{2, 1}, {3, 9}, {100, 4}, {7, 2}, {19, 30}, {20, 5}}) {
        terminal.resize(size.columns, size.rows);
        EXPECT_EQ(terminal.all_text(), text) << size.columns << " x " << size.rows;
    }
    EXPECT_EQ(terminal.rows(), rows);
}

TEST(Resize, KeepsTheNewestLinesWithinTheLimit) {
    TestTerminal terminal(6, 2, 3);
    terminal.feed("aaaaaa\r\nbbbbbb\r\ncccccc\r\ndddddd\r\ne");
    terminal.resize(2, 2);
    // The limit counts rows, not lines. At width 2 the c line and the d line take three rows each.
    // The screen holds dd and e, and the three history rows are cc, dd and dd.
    EXPECT_EQ(terminal.all_text(), "cc\ndddddd\ne");
    terminal.apply_settings({.scrollback_lines = 1});
    EXPECT_EQ(terminal.all_text(), "dddd\ne");
}

TEST(Resize, KeepsTheOrderOfAHistoryWhoseOldestLinesMadeRoom) {
    TestTerminal terminal(4, 2, 3);
    terminal.feed("1\r\n2\r\n3\r\n4\r\nabcdefg\r\n5");
    ASSERT_EQ(terminal.all_text(), "3\n4\nabcdefg\n5");
    // The wrapped line's first row is the newest of the history; erasing the screen ends its wrap.
    terminal.feed("\e[H\e[2J\e[3Bx");
    ASSERT_EQ(terminal.all_text(), "3\n4\nabcd\n\nx");
    terminal.resize(6, 2);
    EXPECT_EQ(terminal.all_text(), "3\n4\nabcd\n\nx");
    terminal.feed("\r\n6\r\n7");
    EXPECT_EQ(terminal.all_text(), "abcd\n\nx\n6\n7");
    terminal.apply_settings({.scrollback_lines = 2});
    EXPECT_EQ(terminal.all_text(), "\nx\n6\n7");
}

TEST(Resize, CropsTheAlternateScreenAndRewrapsTheMainOneBehindIt) {
    TestTerminal terminal(6, 3);
    terminal.feed("abcde\e[?1049h\e[H日本語\e[1;2r\e[3;6H");
    terminal.resize(3, 3);
    terminal.feed("*");
    // Three columns have room for one wide character and half of the next, which is dropped whole.
    // The cursor is held to the last column.
    EXPECT_EQ(terminal.rows(), "日||  *|");
    terminal.feed("\n\e[?1049l*");
    // The saved cursor was carried along with the text, so the star follows the e.
    EXPECT_EQ(terminal.rows(), "abc|de*||");

    TestTerminal without_saved_cursor(6, 3);
    without_saved_cursor.feed("1\r\n2\r\n3\e[?47h");
    without_saved_cursor.resize(6, 2);
    without_saved_cursor.feed("\e[?47l");
    EXPECT_EQ(without_saved_cursor.all_text(), "1\n2\n3");
}

TEST(Resize, KeepsTheViewAndTheSelectionOnTheirText) {
    TestTerminal terminal(8, 2);
    terminal.feed("one\r\ntwo three\r\nfour five\r\nsix\r\nseven");
    terminal.apply_scroll(ScrollToOffset{2});
    // Negative rows lie in the history, -1 being the newest, and the end column is included. The
    // selection starts in "two thre" and runs through the wrapped e, which joins without a line
    // break.
    ASSERT_EQ(terminal.select({-4, 4}, {-2, 3}), "three\nfour");
    terminal.resize(4, 2);
    // The view still begins at the start of "four five", although that line now takes three rows
    // instead of two.
    EXPECT_EQ(terminal.rows(), "four| fiv|");
    EXPECT_EQ(terminal.selected_text(), "three\nfour");

    ASSERT_EQ(terminal.select({-1, 0}, {-1, 0}, SelectionKind::Line), "six");
    terminal.resize(3, 2);
    EXPECT_EQ(terminal.selected_text(), "six");
}

}  // namespace
}  // namespace brisvane::term

/*
 * Checks what the user sees and copies: scrolling the view through the history, and selecting text
 * by cells, words, lines or blocks. Both are positions in moving text, so several tests feed more
 * output afterwards and check that view and selection follow their lines until these are dropped.
 * Points are a row and a column, and selections are made through `TestTerminal::select` or, where
 * the side of a cell matters, by separate start and extend calls.
 */
#include <gtest/gtest.h>

#include "test_terminal.hpp"

namespace brisvane::term {
namespace {

TEST(View, ScrollsWithinTheHistory) {
    TestTerminal terminal(4, 2);
    terminal.feed("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7");
    // The requests build on each other, starting at the bottom with five lines in the history.
    // Positive amounts go back in time, a page is two rows, and the extreme amounts stop at either
    // end instead of overflowing. An offset counts up from the bottom, so 2 shows `4|5|`.
    for (const auto& [request, rows] : std::initializer_list<std::pair<ScrollRequest, std::string_view>>{
             {ScrollLines{1}, "5|6|"},
             {ScrollStep::PageUp, "3|4|"},
             {ScrollLines{INT32_MAX}, "1|2|"},
             {ScrollStep::PageDown, "3|4|"},
             {ScrollLines{INT32_MIN}, "6|7|"},
             {ScrollStep::Top, "1|2|"},
             {ScrollToOffset{2}, "4|5|"},
             {ScrollStep::Bottom, "6|7|"},
         }) {
        terminal.apply_scroll(request);
        EXPECT_EQ(terminal.rows(), rows);
    }
}

TEST(View, StaysOnItsTextUntilThatLeavesTheHistory) {
    TestTerminal terminal(4, 2, 3);
    terminal.feed("1\r\n2\r\n3\r\n4");
    terminal.apply_scroll(ScrollLines{1});
    terminal.feed("\r\n5\r\n6");
    EXPECT_EQ(terminal.rows(), "2|3|");
    terminal.feed("\r\n7");
    EXPECT_EQ(terminal.rows(), "3|4|");
    terminal.feed("\e[3J");
    EXPECT_EQ(terminal.viewport(), (Viewport{.size = {4, 2}}));
}

TEST(Selection, CopiesLinesAsTheyWereWritten) {
    TestTerminal terminal(6, 6);
    // The wide `日` does not fit in the one cell after `efghi` and wraps; that spare cell must not
    // turn into a space in the copied text.
    terminal.feed("ab    cd   \r\nefghi日本\r\n\r\ne\u0301nd");
    EXPECT_EQ(terminal.all_text(), "ab    cd\nefghi日本\n\ne\u0301nd");
    EXPECT_EQ(terminal.select({3, 1}, {3, 2}), "日本");
    EXPECT_EQ(terminal.select({0, 1}, {2, 2}, SelectionKind::Block), "b\nd\nfg");
    EXPECT_EQ(terminal.select({1, 3}, {1, 3}, SelectionKind::Line), "ab    cd");
    EXPECT_EQ(terminal.select({-99, -99}, {0, 99}), "ab");
}

TEST(Selection, BeginsAndEndsAtTheNearerSideOfACell) {
    TestTerminal terminal(6, 2);
    // Extending without a start does nothing.
    terminal.extend_selection({0, 1}, Side::Left);
    EXPECT_FALSE(terminal.has_selection());
    terminal.feed("abcdef\r\nghijkl");
    terminal.start_selection(SelectionKind::Plain, {0, 3}, Side::Right);
    // The right side of column 3 and the left side of column 4 are the same border, so nothing
    // lies between them.
    terminal.extend_selection({0, 4}, Side::Left);
    EXPECT_EQ(terminal.selected_text(), std::nullopt);
    terminal.extend_selection({0, 1}, Side::Right);
    EXPECT_EQ(terminal.selected_text(), "cd");

    terminal.start_selection(SelectionKind::Block, {1, 1}, Side::Left);
    terminal.extend_selection({0, 3}, Side::Left);
    EXPECT_EQ(terminal.selected_text(), "bc\nhi");
    terminal.clear_selection();
    EXPECT_FALSE(terminal.has_selection());
}

TEST(Selection, FindsWords) {
    TestTerminal terminal(10, 4);
    // Both long words cross a row end, so a word has to be followed over wrapped rows in either
    // direction.
    terminal.feed("a /usr/b-c.d:1 (e,'f'|g;h) xy日本語\u3000z");
    for (const auto& [point, word] : std::initializer_list<std::pair<Point, std::string_view>>{
             {{0, 0}, "a"},
             {{0, 4}, "/usr/b-c.d:1"},
             {{1, 0}, "/usr/b-c.d:1"},
             {{1, 5}, "("},
             {{1, 6}, "e"},
             {{1, 9}, "f"},
             {{2, 2}, "g"},
             {{2, 4}, "h"},
             {{3, 1}, "xy日本語"},
         }) {
        EXPECT_EQ(terminal.select(point, point, SelectionKind::Word), word);
    }
    EXPECT_EQ(terminal.select({1, 6}, {0, 5}, SelectionKind::Word), "/usr/b-c.d:1 (e");
}

TEST(Selection, IsShownBySwappingColors) {
    TestTerminal terminal(6, 1);
    terminal.feed("a\e[7mb\e[mc日");
    terminal.select({0, 1}, {0, 3});
    std::string swapped;
    for (const ScreenCell& cell : terminal.copy_screen().cells) swapped += cell.inverse ? '#' : '.';
    // `b` is inverse already and swaps back to normal, and selecting the first half of `日` marks
    // both its cells.
    EXPECT_EQ(swapped, "..###.");
}

TEST(Selection, FollowsItsTextOrEnds) {
    for (const auto& [what, output, expected] : std::initializer_list<Case>{
             {"into the history", "\n\n\n", "2\n3"},
             {"partly out of it", "\n\n\n\n", "3"},
             {"wholly out of it", "\n\n\n\n\n", ""},
             {"down the screen", "\e[T", "2\n3"},
             {"up within a region", "\e[2;4r\e[S", "3"},
             {"torn by a region", "\e[3;4r\e[S", ""},
             {"erased", "\e[2J", ""},
             {"another screen", "\e[?47h\e[?47l", ""},
         }) {
        TestTerminal terminal(4, 4, 2);
        terminal.feed("1\r\n2\r\n3\r\n4");
        // Selects rows `2` and `3`. With a history of two lines, three line feeds keep both, four
        // drop `2`, and five drop both. A region that takes in only one of the two rows ends the
        // selection when it scrolls.
        terminal.select({1, 0}, {2, 0});
        terminal.feed(output);
        EXPECT_EQ(terminal.selected_text().value_or(""), expected) << what;
        EXPECT_EQ(terminal.has_selection(), !expected.empty()) << what;
    }
}

}  // namespace
}  // namespace brisvane::term

/*
 * Feeds text and escape sequences to terminals of a few rows and compares the outcome with literal
 * text: the rows in view, the history or the cursor. Many cases are table rows run through
 * `expect_rows`, which also checks that cutting the output into chunks changes nothing. Cases that
 * need a history limit, a selection, a resize or a look at one cell build their own
 * `TestTerminal`. Table rows start from a new terminal, so their order carries no meaning; a
 * shared preamble goes in front of a row's own output.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "test_terminal.hpp"

namespace brisvane::term {
namespace {

/// Each case runs on a screen of 6 x 3, once in one chunk, once byte by byte and in two chunks cut anywhere.
void expect_rows(std::initializer_list<Case> cases, std::string_view preamble = "") {
    // Each of the three rows adds one `|` to the expected text, so `abcdef|g||` is a full row, a
    // row with `g` and an empty row.
    for (const auto& [what, output, expected] : cases) {
        TestTerminal at_once(6, 3);
        TestTerminal bytewise(6, 3);
        const std::string whole = std::string(preamble) + output;
        at_once.feed(whole);
        for (const char& byte : whole) bytewise.feed({&byte, 1});
        EXPECT_EQ(at_once.rows(), expected) << what;
        // Whole screen copies are compared, not only text, so a cursor or cell style that depends
        // on the chunks fails too.
        EXPECT_TRUE(at_once.copy_screen() == bytewise.copy_screen()) << what;
        // Neither piece is empty, and a cut may fall inside an escape sequence or a UTF-8
        // character, so the decoder must carry its state from one `feed` to the next.
        for (std::size_t cut = 1; cut < whole.size(); ++cut) {
            TestTerminal pieces(6, 3);
            pieces.feed(std::string_view(whole).substr(0, cut));
            pieces.feed(std::string_view(whole).substr(cut));
            EXPECT_TRUE(at_once.copy_screen() == pieces.copy_screen()) << what << ", cut after " << cut;
        }
    }
}

// Writing in the last column leaves the cursor there with a wrap pending; the next character
// carries it out. In `abcdef\bX` the backspace drops the pending wrap and steps from `f` to `e`,
// so `X` replaces `e`. Without autowrap `g` and then `h` overwrite the last cell.
TEST(Screen, WrapsOnlyWhenACharacterFollowsTheLastColumn) {
    expect_rows({
        {"a full line", "abcdef\r\ng", "abcdef|g||"},
        {"one more", "abcdefg", "abcdef|g||"},
        {"a colour change keeps the wrap pending", "abcdef\e[31mg", "abcdef|g||"},
        {"a tab keeps it too", "abcdef\tg", "abcdef|g||"},
        {"it is saved with the cursor", "abcdef\e7\e[H\e8g", "abcdef|g||"},
        {"backspace cancels it", "abcdef\bX", "abcdXf|||"},
        {"erasing cancels it", "abcdef\e[KX", "abcdeX|||"},
        {"without autowrap", "\e[?7labcdefgh", "abcdeh|||"},
        {"at the bottom it scrolls", "1\r\n2\r\nabcdefg", "2|abcdef|g|"},
    });
}

// Parameters count from 1 and a missing one means 1, so `\e[;5f` goes to the first row, fifth
// column. In the tab case stops are set at columns 3 and 5: `b` and `c` land on them, two back
// tabs return to column 3, and `d` replaces `b`. With all stops cleared, a tab runs to the last
// column.
TEST(Screen, MovesTheCursor) {
    expect_rows({
        {"absolute", "\e[2;3Ha\e[;5fb\e[3dc\e[1Gd\e[2`e", "    b|  a|de   c|"},
        {"relative", "\e[B\e[2Ca\e[Ab\e[3Dc\e[2Ed\e[Fe\e[af\e[eg", " c b|e f|d  g|"},
        {"clamped", "\e[99999999999;99999999999Ha\e[99A\e[99Db", "b||     a|"},
        {"index, next line, reverse index", "a\eDb\eEc\eM\eM\eMd", " d|a| b|"},
        {"new-line mode", "a\nb\e[20h\nc", "a| b|c|"},
        {"tab stops", "\e[3G\eH\e[5G\eH\ra\tb\tc\e[2Zd\r\n\e[3G\e[g\r\te\r\n\e[3g\tf", "a d c|    e|     f|"},
        {"restoring what was never saved", "\e[2;2H\e8a", "a|||"},
    });
}

TEST(Screen, Edits) {
    // The preamble fills all 18 cells and then puts the cursor on `i`, in the second row and third
    // column, so the cases show what happens on both sides of it. A repeat works only directly
    // after a printed character: `-\e[4b` gives five dashes, the last one wrapped onto the third
    // row.
    expect_rows(
        {
            {"erase to the right", "\e[K", "abcdef|gh|mnopqr|"},
            {"erase to the left", "\e[1K", "abcdef|   jkl|mnopqr|"},
            {"erase the line", "\e[2K", "abcdef||mnopqr|"},
            {"and write past its end", "\e[2K\e[5GX\e[2;2H\u0301", "abcdef| \u0301   X|mnopqr|"},
            {"erase below", "\e[J", "abcdef|gh||"},
            {"erase above", "\e[?1J", "|   jkl|mnopqr|"},
            {"erase all, leaving the cursor", "\e[2JX", "|  X||"},
            {"erase cells", "\e[2X", "abcdef|gh  kl|mnopqr|"},
            {"insert cells", "\e[2@", "abcdef|gh  ij|mnopqr|"},
            {"delete cells", "\e[2P", "abcdef|ghkl|mnopqr|"},
            {"huge counts", "\e[65535@\e[A\e[65535P\e[2B\e[65535X", "ab|gh|mn|"},
            {"insert mode", "\e[4hXY\e[4lZ", "abcdef|ghXYZj|mnopqr|"},
            {"insert a line", "\e[LX", "abcdef|X|ghijkl|"},
            {"delete a line", "\e[MX", "abcdef|Xnopqr||"},
            {"scroll up", "\e[2S", "mnopqr|||"},
            {"scroll down", "\e[T", "|abcdef|ghijkl|"},
            {"repeat", "-\e[4b", "abcdef|gh----|-nopqr|"},
            {"a repeat is not repeated", "-\e[0b\e[10b", "abcdef|gh--kl|mnopqr|"},
            {"nor text before a control", "-\r\e[3b", "abcdef|gh-jkl|mnopqr|"},
            {"but DEL is nothing, after any text", "\u00e9\x7F\e[3b",
             "abcdef|gh\u00e9\u00e9\u00e9\u00e9|mnopqr|"},
            {"a sequence", "-\e[1m\e[3b", "abcdef|gh-jkl|mnopqr|"},
            {"an escape", "-\e(B\e[3b", "abcdef|gh-jkl|mnopqr|"},
            {"or a command", "-\e]2;t\a\e[3b", "abcdef|gh-jkl|mnopqr|"},
            {"alignment pattern", "\e#8x", "xEEEEE|EEEEEE|EEEEEE|"},
            {"the column switch is ignored", "\e[?3l", "abcdef|ghijkl|mnopqr|"},
            {"unless it is allowed", "\e[?40h\e[?3lx", "x|||"},
        },
        "abcdefghijklmnopqr\e[2;3H");
}

// A repeat must leave the same screen as writing the character that often, also when the count is
// far larger than the 21 cells and the text scrolls many times.
TEST(Screen, RepeatsAsIfEveryCopyWereWritten) {
    const std::string text = "abcdefghijklmnopqrstu\e[2;3H";
    // The preambles put the cursor inside a region, below a region, on a screen without autowrap,
    // in insert mode and on the alternate screen, since wrapping and scrolling differ in each.
    for (const std::string& preamble : {text, text + "\e[2;3r", text + "\e[1;2r\e[3H", text + "\e[?7l",
                                        text + "\e[4h", text + "\e[?1049h"}) {
        // Rows have seven cells, so the two-cell character fits three times and leaves the last
        // cell over.
        for (const std::string_view character : {"x", "日"}) {
            for (const int count : {30, 64'000, 65'535}) {
                TestTerminal repeated(7, 3);
                TestTerminal written(7, 3);
                repeated.feed(preamble + std::string(character) + "\e[" + std::to_string(count) + "b");
                std::string copies = preamble;
                // Runs up to and including `count`, because the repeat sequence adds its copies to
                // the one character already written.
                for (int copy = 0; copy <= count; ++copy) copies += character;
                written.feed(copies);
                EXPECT_TRUE(repeated.copy_screen() == written.copy_screen())
                    << repeated.rows() << " after " << count << " " << character << " instead of "
                    << written.rows();
            }
        }
    }
}

// Setting a region also moves the cursor home: after `\e[1;2r` the first line feed reaches the
// second row and the next scrolls only the two rows, giving `2|x|3|`. A region of one row is
// refused and leaves the cursor where it was, so the line feed there scrolls the whole screen.
TEST(Screen, KeepsToTheScrollRegion) {
    expect_rows(
        {
            {"line feed", "\e[1;2r\n\nx", "2|x|3|"},
            {"reverse index", "\e[2;3r\n\eMx", "1|x|2|"},
            {"below it nothing scrolls", "\e[1;2r\e[3H\n\nx", "1|2|x|"},
            {"margins stop the cursor", "\e[2;3r\e[3H\e[9Ax", "1|x|3|"},
            {"lines are not inserted outside it", "\e[2;3r\e[L\e[M", "1|2|3|"},
            {"origin mode", "\e[2;3r\e[?6hx\e[9;2Hy", "1|x|3y|"},
            {"one row is no region", "\e[2;2r\r\nx", "2|3|x|"},
            {"a soft reset ends it", "\e[1;2r\e[!p\n\n\nx", "2|3|x|"},
        },
        "1\r\n2\r\n3");
}

// A wide character holds two cells, and losing either half blanks the other. `日本語` fills the row;
// writing `中` at the second column hits the second half of `日` and the first of `本`, so both go
// and a blank stays on each side of `中`.
TEST(Screen, NeverLeavesHalfOfAWideCharacter) {
    expect_rows({
        {"it wraps whole", "abcde日", "abcde|日||"},
        {"or takes the last two cells", "\e[?7labcde日", "abcd日|||"},
        {"first half overwritten", "日本語\e[3Gx", "日x 語|||"},
        {"second half overwritten", "日本語\e[4Gx", "日 x語|||"},
        {"two halves overwritten", "日本語\e[2G中", " 中 語|||"},
        {"erased", "日本語\e[2G\e[2X", "    語|||"},
        {"deleted", "日本語\e[2G\e[2P", "  語|||"},
        {"pushed over the edge", "日本語\r\e[@", " 日本|||"},
        {"parted by an insertion", "日本\e[2G\e[@", "   本|||"},
    });
}

// A sequence cut short gives one replacement character and the byte that broke it is still read,
// be it text or an escape. Bytes that could not begin or continue a valid character are replaced
// one by one, so the overlong pair and the three surrogate bytes give five.
TEST(Screen, DecodesUtf8) {
    expect_rows({
        {"two, three and four bytes", "é€😀x", "é€😀x|||"},
        {"narrow and wide mixed up to the last column", "é日b本\r\n日é本b", "é日b本|日é本b||"},
        {"cut short", "\xE6\x97x\xF0\x9F\e[Cy", "�x� y|||"},
        {"overlong and surrogate", "\xC0\xAF\xED\xA0\x80", "�����|||"},
        {"the edges of what is overlong or a surrogate", "\xE0\x9F\xBF\xE0\xA0\x80\xED\x9F\xBF",
         "���\u0800\uD7FF|||"},
        {"a lead byte among others", "\xC3(\xE1\x80x\xEF\xBFy", "�(�x�y|||"},
        {"DEL and C1 are neither text nor controls", "a\x7F\u009B2Jb", "a2Jb|||"},
        {"marks", "e\u0301か\u3099x", "e\u0301か\u3099x|||"},
        {"a mark on the last column", "abcdef\u0301g", "abcdef\u0301|g||"},
        {"marks move and go with their cells", "a\u0301b\u0302\r\e[@\e[Cx", " xb\u0302|||"},
        {"spacing marks take a cell", "का\e[3Gx", "काx|||"},
        {"Hangul in parts takes two", "\u1112\u1161\u11AB\e[3Gx", "\u1112\u1161\u11ABx|||"},
        {"line drawing", "\e(0lqk\e(Bq\e)0\x0Ex\x0Fx", "┌─┐q│x|||"},
        {"single shift", "\e*0\eNqq", "─q|||"},
    });

    TestTerminal terminal(6, 3);
    terminal.feed("a");
    for (int mark = 0; mark < 40; ++mark) terminal.feed("\u0301");
    // Of 40 marks on one cell 16 are kept, which bounds what a cell can hold.
    EXPECT_EQ(terminal.cell(0, 0).combining, std::u32string(16, U'\u0301'));
}

// A skipped sequence must be swallowed whole and leave nothing of itself on the screen. Control
// characters inside one act at once: in `abc\e[\r1Cx` the carriage return runs first, then the
// move by one, so `x` replaces `b`. Cancelling drops the sequence, and what follows is plain text,
// as the `J` shows.
TEST(Screen, SkipsWhatItDoesNotUnderstand) {
    expect_rows({
        {"unknown sequences", "a\e[>4;2m\e[?9999h\e%G\e[1$zb", "ab|||"},
        {"malformed sequences", "a\e[2?J\e[ 2J\e[2  qb", "ab|||"},
        {"strings", "a\eP+q\a\r\n\e\\\e_x\e\\\e]777;x\ab", "ab|||"},
        {"cancelled",
         "a\e[2\x18J\e]0;x\x1A"
         "b\e]0;y\e[Cc",
         "aJb c|||"},
        {"a control inside a sequence", "abc\e[\r1Cx", "axc|||"},
        {"a sequence that another begins", "a\e[1\e[Cb\e[2\e7c", "a bc|||"},
        {"controls between its numbers", "\e[2\r;\r3Hx", "|  x||"},
        {"a hyperlink's text is shown", "\e]8;;https://example.org\e\\link\e]8;;\e\\", "link|||"},
        {"too many parameters", "\e[2;2" + std::string(200, ';') + "9Hx", "| x||"},
    });
}

// The main screen keeps its text while the alternate one is shown. Mode 1049 also brings the
// cursor back, even after `\e7` was used on the other screen, so `!` follows `main`.
TEST(Screen, SwitchesToTheAlternateScreenAndBack) {
    expect_rows(
        {
            {"it starts blank", "\e[?47h\rold\e[?47l\r\e[?1049hx", "x|||"},
            {"text and cursor return", "\e[?1049h\e[2;2H\e7\n\n\nx\e[?1049l!", "main!|||"},
            {"47 keeps its text", "\e[?47hx\e[?47l\e[?47h", "    x|||"},
            {"1047 does not", "\e[?1047hx\e[?1047l\e[?47h", "|||"},
            {"a full reset leaves it", "\e[?1049h\e(0\e[2;3r\ecq", "q|||"},
        },
        "main");
}

// A line enters the history only if it scrolls off the first row of the main screen; a region that
// starts lower, or deleting lines, discards it. Blank rows at the end add a single newline: three
// line feeds leave three of them, yet the text is `2`, `3` and one newline.
TEST(Screen, KeepsOnlyLinesThatLeaveTheTopOfTheMainScreen) {
    for (const auto& [what, output, expected] : std::initializer_list<Case>{
             {"line feeds", "\n\n", "1\n2\n3\n"},
             {"beyond the limit", "\n\n\n", "2\n3\n"},
             {"a region at the top", "\e[1;2r\e[S", "1\n2\n\n3"},
             {"a region lower down", "\e[2;3r\e[S", "1\n3\n"},
             {"deleted lines", "\e[H\e[M", "2\n3\n"},
             {"the alternate screen", "\e[?1049hx\n\n\n\e[?1049l", "1\n2\n3"},
             {"erased history", "\n\e[3J", "2\n3\n"},
         }) {
        TestTerminal terminal(6, 3, 2);
        terminal.feed("1\r\n2\r\n3" + output);
        EXPECT_EQ(terminal.all_text(), expected) << what;
    }
}

/// Lines `from` to `to`, one number each, between separators: CR LF as `feed` takes them, LF as `all_text`
/// gives them.
std::string numbered(int from, int to, std::string_view separator) {
    std::string text;
    for (int line = from; line <= to; ++line) {
        // No separator follows the last line, so callers who go on writing must put one in front
        // of the next block.
        if (line > from) text += separator;
        text += std::to_string(line);
    }
    return text;
}

TEST(Screen, KeepsAFullHistoryInOrderWhereverItsOldestLineIs) {
    constexpr int LIMIT = 4;
    struct Change {
        std::string_view what;
        std::function<void(TestTerminal&)> make;
        /// The lines kept after the change and two more lines.
        int kept;
    };
    // With two rows on screen, `LIMIT + 2` lines are kept when nothing changes: for `last` 6 these
    // are 3 to 8. Erasing the history leaves the two rows on screen, and the two new lines make
    // four.
    const std::initializer_list<Change> changes{
        {"nothing", [](TestTerminal&) {}, LIMIT + 2},
        {"a smaller limit", [](TestTerminal& terminal) { terminal.apply_settings({.scrollback_lines = 2}); },
         4},
        {"a larger limit", [](TestTerminal& terminal) { terminal.apply_settings({.scrollback_lines = 9}); },
         LIMIT + 4},
        {"erased history", [](TestTerminal& terminal) { terminal.feed("\e[3J"); }, 4},
        {"re-wrapping",
         [](TestTerminal& terminal) {
             // The numbers have at most two digits, so no line is split at three columns and the
             // same lines must come back.
             terminal.resize(3, 3);
             terminal.resize(6, 2);
         },
         LIMIT + 2},
        {"the alternate screen", [](TestTerminal& terminal) { terminal.feed("\e[?1049h\n\n\n\e[?1049l"); },
         LIMIT + 2},
    };
    // The history is full after `LIMIT + 2` lines, and each further one moves its oldest line's place.
    for (int last = LIMIT + 2; last <= 2 * LIMIT + 2; ++last) {
        for (const auto& [what, make, kept] : changes) {
            TestTerminal terminal(6, 2, LIMIT);
            terminal.feed(numbered(1, last, "\r\n"));
            make(terminal);
            terminal.feed("\r\n" + numbered(last + 1, last + 2, "\r\n"));
            EXPECT_EQ(terminal.all_text(), numbered(last + 3 - kept, last + 2, "\n"))
                << what << " after " << last;
        }

        // The view and a selection in the history stay on their text while lines come.
        TestTerminal terminal(6, 2, LIMIT);
        terminal.feed(numbered(1, last, "\r\n"));
        terminal.apply_scroll(ScrollLines{2});
        ASSERT_EQ(terminal.select({-3, 0}, {-3, 5}), std::to_string(last - 4));
        const std::string rows = terminal.rows();
        terminal.feed("\r\n" + numbered(last + 1, last + 1, "\r\n"));
        EXPECT_EQ(terminal.rows(), rows) << last;
        EXPECT_EQ(terminal.selected_text(), std::to_string(last - 4)) << last;
    }
}

TEST(Screen, KeepsEveryCharacterOfALineInTheHistory) {
    // A character that fits in a byte and one that does not, at each place of lines of every length that
    // the history packs in groups or one by one.
    for (int length = 1; length <= 20; ++length) {
        for (const std::string_view odd : {"", "\u00e9", "\u20ac"}) {
            // The empty string stands for a line of letters alone, where the place makes no
            // difference and one pass is enough.
            for (int place = 0; place < (odd.empty() ? 1 : length); ++place) {
                std::string line;
                for (int column = 0; column < length; ++column)
                    line += column == place && !odd.empty() ? std::string(odd)
                                                            : std::string(1, static_cast<char>('a' + column));
                // With a single row, the line feed moves the line straight into the history, and
                // the newline expected after it comes from the empty row left on screen.
                TestTerminal terminal(20, 1, 5);
                terminal.feed(line + "\r\n");
                EXPECT_EQ(terminal.all_text(), line + "\n") << length << " " << place;
            }
        }
    }
}

TEST(Screen, ShowsTheCursor) {
    TestTerminal terminal(6, 3);
    // The backspace goes from column 4 to 3, the second half of `本`, but the cursor is reported on
    // the first half, at column 2.
    terminal.feed("\n日本\b\e[5 q");
    EXPECT_EQ(terminal.copy_screen().cursor,
              (ScreenCursor{{.column = 2, .row = 1}, CursorShape::Beam, true}));
    terminal.feed("\e[?25l");
    EXPECT_FALSE(terminal.copy_screen().cursor);
    // A soft reset shows the cursor again and restores its shape. The second line feed scrolls at
    // the bottom row, which gives the history the one line that the scroll below needs to move the
    // cursor out of view.
    terminal.feed("\e[!p\r\n\n");
    EXPECT_EQ(terminal.copy_screen().cursor,
              (ScreenCursor{{.column = 0, .row = 2}, CursorShape::Block, false}));
    terminal.apply_scroll(ScrollLines{1});
    EXPECT_FALSE(terminal.copy_screen().cursor);
}

}  // namespace
}  // namespace brisvane::term

/*
 * Checks how renditions become the colours and attributes of cells, and that these survive
 * erasing, the history, re-wrapping and palette changes. The tests compare resolved `ScreenCell`
 * values, so two different sequences are equal when their cells look the same. `cell_after` is the
 * main tool: it applies one rendition to one space and also verifies that chunking does not
 * matter. All terminals use the palette from `settings`, whose few fixed colours make a wrong
 * lookup visible.
 */
#include <fmt/core.h>
#include <gtest/gtest.h>

#include "test_terminal.hpp"

namespace brisvane::term {
namespace {

constexpr Rgb FOREGROUND{210, 210, 210};
constexpr Rgb BACKGROUND{30, 30, 30};
constexpr Rgb RED{200, 0, 0};
constexpr Rgb BRIGHT_RED{255, 80, 80};

TerminalSettings settings() {
    TerminalSettings settings{.palette = {.foreground = FOREGROUND, .background = BACKGROUND}};
    // Entries 1 and 9 are the normal and bright form of the same colour, so a test can tell
    // whether bold moved the lookup from one to the other.
    settings.palette.ansi[1] = RED;
    settings.palette.ansi[9] = BRIGHT_RED;
    return settings;
}

TestTerminal terminal_after(std::string_view output) {
    TestTerminal terminal({.settings = settings(), .size = {6, 2}});
    terminal.feed(output);
    return terminal;
}

std::string repeated(std::string_view text, int times) {
    std::string all;
    for (int time = 0; time < times; ++time) all += text;
    return all;
}

/// The first cell after a rendition, which must come out the same when the rendition is followed by more
/// output, when it comes a byte at a time and when it comes in two pieces, cut anywhere.
ScreenCell cell_after(const std::string& rendition) {
    // The closing space is the character that takes on the rendition; it lands in the first cell,
    // which is then read.
    const std::string output = "\e[" + rendition + "m ";
    // The resets come after the space is written and must not reach back to it.
    const ScreenCell cell = terminal_after(output + "\e[m\e[m\e[m").cell(0, 0);
    TestTerminal bytes = terminal_after("");
    for (const char byte : output) bytes.feed({&byte, 1});
    EXPECT_EQ(bytes.cell(0, 0), cell) << rendition << ", a byte at a time";
    for (std::size_t cut = 1; cut < output.size(); ++cut) {
        TestTerminal pieces = terminal_after(output.substr(0, cut));
        pieces.feed(output.substr(cut));
        EXPECT_EQ(pieces.cell(0, 0), cell) << rendition << ", cut after " << cut << " bytes";
    }
    return cell;
}

// Bold brightens `31` but not the same colour given as `38;5;1`. Index 67 is 51 past the first 16,
// and 51 = 1·36 + 2·6 + 3 gives the levels 95, 135 and 175. Dim gives 150, two thirds of the way
// from background 30 to foreground 210. A component or index above 255 voids that colour alone,
// and the earlier one stays: 65536 must not wrap round to 0.
TEST(Style, ResolvesColors) {
    for (const auto& [rendition, color] : std::initializer_list<std::pair<std::string, Rgb>>{
             {"31", RED},
             {"91", BRIGHT_RED},
             {"1;31", BRIGHT_RED},
             {"1;38;5;1", RED},
             {"38:5:67", {95, 135, 175}},
             {"38;5;244", {128, 128, 128}},
             {"38;2;1;2;3", {1, 2, 3}},
             {"38:2:1:2:3", {1, 2, 3}},
             {"38:2::1:2:3", {1, 2, 3}},
             {"48;2;31;31;31", FOREGROUND},
             {"48;5;0;31", RED},
             {"31;38;5;256", RED},
             {"31;38;2;1;2", RED},
             {"31;38", RED},
             {"31;39", FOREGROUND},
             {"31;", FOREGROUND},
             {"2", {150, 150, 150}},
             {"31;38;5;99999", RED},
             {"31;38;5;0000001", RED},
             {"31;38;5;00001", RED},
             {"31;38;5;65536", RED},
             {"38;5;000000000001", RED},
             {"31;38;5;0000000256", RED},
             {"38;2;0010;0200;3000;48;5;1", FOREGROUND},
             {"38;2;0010;0200;0030;48;5;1", {10, 200, 30}},
             {"38;2;9;99;199;1", {9, 99, 199}},
             {"38:2:1:22:33:44", {22, 33, 44}},
             {"38;5;;31", RED},
             // The 32nd number is the last that counts.
             {repeated("0;", 31) + "31", RED},
             {repeated("0;", 32) + "31", FOREGROUND},
             {repeated("0;", 31) + "31:" + repeated("9", 9), RED},
         }) {
        EXPECT_EQ(cell_after(rendition).foreground, color) << rendition;
    }
    EXPECT_EQ(cell_after("41").background, RED);
    EXPECT_EQ(cell_after("1;101").background, BRIGHT_RED);
    // The empty field between the colons is the colour space, which is skipped.
    EXPECT_EQ(cell_after("58:2::4:5:6").underline_color, (Rgb{4, 5, 6}));
}

TEST(Style, SetsAndClearsAttributes) {
    const ScreenCell all = cell_after("1;3;7;8;9");
    EXPECT_TRUE(all.bold && all.italic && all.inverse && all.hidden && all.strikeout);
    // Each attribute and colour is set and then cleared by its own code, where 22 clears both 1
    // and 2; the result must equal a cell that never had them.
    EXPECT_EQ(cell_after("1;2;3;4;7;8;9;41;58;5;1;22;23;24;27;28;29;49;59"), cell_after("0"));

    using enum UnderlineKind;
    for (const auto& [rendition, kind] :
         std::initializer_list<std::pair<std::string, UnderlineKind>>{{"4", Single},
                                                                      {"21", Double},
                                                                      {"4:3", Curly},
                                                                      {"4:4", Dotted},
                                                                      {"4:5", Dashed},
                                                                      {"4;4:0", None},
                                                                      {"4:6", None}}) {
        EXPECT_EQ(cell_after(rendition).underline, kind) << rendition;
    }
    // After a colon, 3 is the kind of underline; read as a code of its own it would mean italic.
    EXPECT_FALSE(cell_after("4:3").italic);
}

// Each sequence blanks the last cell of the first row in its own way. Three line feeds are needed
// on two rows: the first only moves down, the second brings up the old second row, which has no
// red background, and the third brings up a row made while red was set.
TEST(Style, ErasesWithTheBackgroundAlone) {
    for (const std::string erasure :
         {"\e[2K", "\e[2J", "\e[6X", "\e[6@", "\e[P", "\e[L", "\e[2S", "\n\n\n"}) {
        const ScreenCell cell = terminal_after("abcdef\r\e[4;7;41m" + erasure).cell(0, 5);
        // The message drops the first character, which keeps the raw escape out of the test log.
        EXPECT_EQ(cell, cell_after("41")) << erasure.substr(1);
    }
}

TEST(Style, LeavesTheCellsBeforeTextWrittenPastTheEndEmpty) {
    // The line's memory still holds what was erased.
    TestTerminal terminal = terminal_after("\e[7;41mabcdef\e[m\e[2K\r\e[3C\e[31mx");
    const TestTerminal fresh = terminal_after("");
    // Columns 0 to 2 were jumped over by the cursor and 4 and 5 lie behind `x`; neither group may
    // show the inverse red text that was there.
    for (const int column : {0, 1, 2, 4, 5})
        EXPECT_EQ(terminal.cell(0, column), fresh.cell(0, column)) << column;
    EXPECT_EQ(terminal.cell(0, 3), terminal_after("\e[31mx").cell(0, 0));
}

TEST(Style, SurvivesTheHistoryAndRewrapping) {
    // The second line changes each part of the style on its own, in every kind of colour, and back.
    TestTerminal terminal = terminal_after(
        "a\e[31;4:3m日\e[38;2;1;2;3me\u0301\e[mz\e[41m\e[K\e[m\r\n"
        "\e[1;38;5;200;48;2;9;8;7mb\e[22;3;58:5:33mc\e[23;7;58:2::4:5:6;48;5;17md\e[27;39;49;59;9mee\e[mf");
    const ScreenCopy before = terminal.copy_screen();
    // Both rows were full, and the cursor is on the second, so the two line feeds push both into
    // the history.
    terminal.feed("\r\n\n");
    terminal.apply_scroll(ScrollStep::Top);
    EXPECT_EQ(terminal.copy_screen().cells, before.cells);
    // Three columns split both lines, and the return to six must join them again with the same
    // cells, including the wide character, the combining mark and the red cell made by erasing.
    terminal.resize(3, 2);
    terminal.resize(6, 2);
    terminal.apply_scroll(ScrollStep::Top);
    EXPECT_EQ(terminal.copy_screen().cells, before.cells);
}

TEST(Style, SurvivesTheHistoryInLinesOfManyRuns) {
    // Runs that end just before, at and just after each 64th cell, and lines that end there too; and runs
    // longer than a byte of their length tells.
    for (const int columns : {63, 64, 65, 128, 200}) {
        for (const int run : {1, 2, 63, 64, 65, 130}) {
            // The cast is needed because braces do not allow an `int` that is no constant to
            // narrow to the 16-bit size.
            TestTerminal terminal({.settings = settings(), .size = {static_cast<std::uint16_t>(columns), 2}});
            std::string line;
            for (int column = 0; column < columns; ++column) {
                // The foreground cycles through seven colours and the background through three, so
                // neighbouring runs differ and a boundary off by one cell shows up.
                if (column % run == 0)
                    line += fmt::format("\e[{};4{}m", 31 + column / run % 7, column / run % 3);
                line += static_cast<char>('a' + column % 26);
            }
            terminal.feed(line + "\e[m");
            const ScreenCopy before = terminal.copy_screen();
            // The first line feed only reaches the second row; the second one sends the line into
            // the history.
            terminal.feed("\r\n\n");
            terminal.apply_scroll(ScrollStep::Top);
            EXPECT_EQ(terminal.copy_screen().cells, before.cells) << columns << " columns, runs of " << run;
        }
    }
}

// Each row lists what must remain after one code, and whole cells are compared, so a code that
// clears too much fails as well as one that clears too little. In `ALL` the closing `5;3` belongs
// to `58`, which is why it goes with `59`.
TEST(Style, TurnsOffOneThingAtATime) {
    constexpr std::string_view ALL = "1;2;3;4;7;8;9;31;42;58;5;3";
    for (const auto& [off, rest] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
             {"22", "3;4;7;8;9;31;42;58;5;3"},
             {"23", "1;2;4;7;8;9;31;42;58;5;3"},
             {"24", "1;2;3;7;8;9;31;42;58;5;3"},
             {"27", "1;2;3;4;8;9;31;42;58;5;3"},
             {"28", "1;2;3;4;7;9;31;42;58;5;3"},
             {"29", "1;2;3;4;7;8;31;42;58;5;3"},
             {"39", "1;2;3;4;7;8;9;42;58;5;3"},
             {"49", "1;2;3;4;7;8;9;31;58;5;3"},
             {"59", "1;2;3;4;7;8;9;31;42"},
             // Codes that mean nothing here change nothing.
             {"5;6;10;20;60;108;110;111;200;65535", ALL},
         }) {
        EXPECT_EQ(cell_after(std::string(ALL) + ";" + std::string(off)), cell_after(std::string(rest)))
            << off;
    }
}

TEST(Style, FollowsThePaletteThatTheRemoteSideSets) {
    // The `x` is written before the palette changes and still takes the new red, so cells keep the
    // index, not the colour. In `rgb:` form digits are scaled, so `f` becomes FF and `1` becomes
    // 11; in `#123` they are the high digits, giving 10, 20 and 30. The colours after `10` go to
    // foreground, background and cursor in turn.
    TestTerminal terminal = terminal_after("\e[31mx\e]4;1;rgb:f/80/1234\a\e]10;#123;#405060;rgb:1/2/3\e\\");
    EXPECT_EQ(terminal.cell(0, 0).foreground, (Rgb{0xFF, 0x80, 0x12}));
    EXPECT_EQ(terminal.cell(0, 1).foreground, (Rgb{0x10, 0x20, 0x30}));
    EXPECT_EQ(terminal.copy_screen().default_background, (Rgb{0x40, 0x50, 0x60}));
    EXPECT_EQ(terminal.copy_screen().cursor_color, (Rgb{0x11, 0x22, 0x33}));

    for (const std::string reset :
         {"\e]104;1\a\e]110\a\e]111\a", "\e]104\a\e]110;\a\e]111\a", "\ec\e[31mx"}) {
        // The malformed colours come after the reset, so the comparison also proves that they
        // change nothing. A full reset clears the screen as well, hence the `x` written again in
        // that case.
        terminal.feed("\e]4;1;#fff\a" + reset + "\e]4;1;rgb:1/2\a\e]11;nonsense\a");
        EXPECT_EQ(terminal.copy_screen().cells, terminal_after("\e[31mx").copy_screen().cells);
    }
}

TEST(Style, FollowsNewSettingsAndReverseVideo) {
    TestTerminal terminal = terminal_after("\e[31mx\e[?5h");
    TerminalSettings changed = settings();
    changed.palette.ansi[1] = {9, 9, 9};
    terminal.apply_settings(changed);
    // Reverse video swaps the two default colours only: the red cell follows its changed palette
    // entry, while the blank cell beside it takes the old background as its foreground.
    EXPECT_EQ(terminal.cell(0, 0).foreground, (Rgb{9, 9, 9}));
    EXPECT_EQ(terminal.cell(0, 1).foreground, BACKGROUND);
    EXPECT_EQ(terminal.copy_screen().default_background, FOREGROUND);
}

}  // namespace
}  // namespace brisvane::term

/*
 * Feeds program output to a `TestTerminal` and checks what comes back: replies for the program,
 * effects such as titles and clipboard writes, and the modes that steer input encoding. Replies
 * and effects are collected per call of `feed`, so each comparison covers just the output of that
 * call. The later tests send far more than the terminal may keep, or strings it must discard, and
 * then check that ordinary output still works.
 */
#include <gtest/gtest.h>

#include "brisvane/base/encoding.hpp"
#include "output_queue.hpp"
#include "test_terminal.hpp"

namespace brisvane::term {
namespace {

using Effects = std::vector<TerminalEffect>;

// A count of zero or less gives an empty string.
std::string repeated(std::string_view text, int count) {
    std::string all;
    while (count-- > 0) all += text;
    return all;
}

// The text travels as Base64, so control characters and invalid UTF-8 reach the clipboard code
// without ending the sequence early.
std::string clipboard_write(std::string_view text) {
    return "\e]52;c;" + base64_encode(bytes_of(text)) + "\a";
}

TEST(Queries, AreAnswered) {
    // A character in column 80 leaves the cursor there until the next one, so 80 is reported. In
    // origin mode rows count from the region's top: row 5 plus a line feed is row 2. The sizes
    // follow from cells of 8 by 16 pixels: 24 × 16 = 384 and 80 × 8 = 640. Colour answers end with
    // the same terminator as their query.
    for (const auto& [what, output, expected] : std::initializer_list<Case>{
             {"attributes", "\e[c\e[>c", "\e[?62;22c\e[>1;10;0c"},
             {"status", "\e[5n", "\e[0n"},
             {"cursor", "\e[3;80Hx\e[6n\e[?6n", "\e[3;80R\e[?3;80;1R"},
             {"cursor in origin mode", "\e[5;9r\e[?6h\n\e[6n", "\e[2;1R"},
             {"modes", "\e[?7$p\e[4$p\e[?2026$p", "\e[?7;1$y\e[4;2$y\e[?2026;0$y"},
             {"sizes", "\e[14t\e[16t\e[18t", "\e[4;384;640t\e[6;16;8t\e[8;24;80t"},
             {"colours", "\e]11;?\a\e]4;0016;#010203;16;?\e\\",
              "\e]11;rgb:0000/0000/0000\a\e]4;16;rgb:0101/0202/0303\e\\"},
         }) {
        EXPECT_EQ(TestTerminal(80, 24).reply_to(output), expected) << what;
    }
}

TEST(Queries, NeverEchoTextOrAnAnswer) {
    TestTerminal terminal({.osc52_write = true});
    const std::string answers = terminal.reply_to("\e[c\e[>c\e[5n\e[6n\e[?7$p\e[14t\e[18t\e]10;?\a");
    // The answers are fed back as if a program had echoed them. A reply to any of them could start
    // an endless exchange.
    EXPECT_EQ(terminal.reply_to(answers), "");
    EXPECT_EQ(terminal.reply_to("\e]0;rm -rf\a\e[20t\e[21t" + clipboard_write("secret") + "\e]52;c;?\a"), "");
    EXPECT_EQ(terminal.reply_to("\eP$qrm -rf\e\\\eP+q726d\e\\\e]4;rm;?\a\e]50;?\a\x05"), "");
}

TEST(Modes, ReachTheInputEncoders) {
    TestTerminal terminal(80, 24);
    const InputModes initial = terminal.input_modes();
    // SGR wins although 1005 is set after 1006, and once 1006 is reset below, the UTF-8 encoding
    // shows through. The one false member expected is the mode switched off by 1007.
    terminal.feed("\e[?1;2004;1004;1049;1003;1006;1005h\e[?1007l\e=\e[20h");
    EXPECT_EQ(terminal.input_modes(),
              (InputModes{true, true, true, true, true, false, true, MouseEncoding::Sgr, MouseMode::Motion}));
    terminal.feed("\e[?1006l\e[?1002h");
    EXPECT_EQ(terminal.input_modes().mouse_encoding, MouseEncoding::Utf8);
    EXPECT_EQ(terminal.input_modes().mouse_mode, MouseMode::Drag);
    // Resetting 1000 ends tracking even though 1002 was the mode last set.
    terminal.feed("\e[?1000l");
    EXPECT_EQ(terminal.input_modes().mouse_mode, MouseMode::Off);
    terminal.feed("\ec");
    EXPECT_EQ(terminal.input_modes(), initial);
}

TEST(Titles, AreSanitisedAndRestored) {
    TestTerminal terminal(80, 24);
    // Only the first semicolon separates, so the title keeps its own. Controls and the direction
    // override are dropped, and the invalid byte becomes a replacement character. The second BEL
    // rings, and the icon name has no effect.
    EXPECT_EQ(terminal.feed("\e]0;a;b\r\u202E\u0085\xFF\a\a\e]1;icon\a").effects,
              (Effects{Title{"a;b�"}, Bell{}}));
    // The second restore finds nothing saved and has no effect.
    EXPECT_EQ(terminal.feed("\e[22;0;0t\e]2;vim\e\\\e[23;0;0t\e[23t").effects,
              (Effects{Title{"vim"}, Title{"a;b�"}}));
    // The limit counts characters: 256 of three bytes each, 768 bytes.
    EXPECT_EQ(terminal.feed("\e]2;" + repeated("日", 50'000) + "\a").effects,
              Effects{Title{repeated("日", 256)}});
    EXPECT_EQ(terminal.feed("\e]2;cancelled\x18\ec").effects, Effects{Title{""}});
}

TEST(Clipboard, IsWrittenOnlyWithinTheSettings) {
    EXPECT_EQ(TestTerminal(80, 24).feed(clipboard_write("off")).effects, Effects{});

    TestTerminal terminal({.osc52_write = true, .osc52_max_bytes = 20'000});
    const std::string longest(20'000, 'x');
    EXPECT_EQ(terminal.feed(clipboard_write(longest)).effects, Effects{ClipboardStore{longest}});
    EXPECT_EQ(terminal.feed(clipboard_write("a\tb\n\e[201~")).effects,
              Effects{ClipboardStore{"a\tb\n[201~"}});
    // One byte too long, twice the limit, invalid UTF-8 once decoded, and invalid Base64.
    for (const std::string& refused : {clipboard_write(longest + "x"), clipboard_write(longest + longest),
                                       clipboard_write("\xFF"), std::string("\e]52;c;!!!!\a")}) {
        EXPECT_EQ(terminal.feed(refused).effects, Effects{});
    }
}

TEST(Floods, AreBoundedAndKeepTheLastTitle) {
    TestTerminal terminal(80, 24);
    // The 20'000 status replies alone come to 80'000 bytes. The last title must get through
    // although the effects are already full.
    const TerminalOutput output = terminal.feed(repeated("\a\e[5n\e]2;x\a", 20'000) + "\e]2;last\a");
    EXPECT_EQ(output.reply.size(), OutputQueue::MAX_REPLY_BYTES);
    EXPECT_EQ(output.effects.size(), OutputQueue::MAX_EFFECTS);
    EXPECT_EQ(output.effects.back(), TerminalEffect{Title{"last"}});
    EXPECT_EQ(terminal.reply_to("\e[5n"), "\e[0n");

    // Repeated to the end, it would push all the history out.
    terminal.feed("x\e[65535b");
    EXPECT_LE(terminal.viewport().history_lines, 3);
}

TEST(Floods, EndlessStringsAreSkippedWholeAndWhatFollowsWorks) {
    // The length is a multiple of 4, so the Base64 needs no padding and only the size can have it
    // refused.
    const std::string endless(1 << 20, 'A');  // valid Base64 too
    for (const auto& [what, output] : std::initializer_list<std::pair<std::string_view, std::string>>{
             {"device control", "\eP1;2q" + endless + "\e\\"},
             {"application command", "\e_" + endless + "\e\\"},
             {"unknown command", "\e]777;" + endless + "\a"},
             {"clipboard text beyond the limit", "\e]52;c;" + endless + "\a"},
             {"picture beyond the limit", "\e]1337;File=inline=1:" + endless + "\a"},
             {"picture arguments", "\e]1337;File=inline=1;" + endless + ":QUFB\a"},
             {"parameters", "\e[" + repeated("1;", 1 << 19) + "H"},
         }) {
        TestTerminal terminal({.settings = {.images = {.max_encoded_bytes = 1024}},
                               .size = {6, 2},
                               .osc52_write = true,
                               .osc52_max_bytes = 1024});
        // In the pieces in which a session receives it.
        for (std::size_t at = 0; at < output.size(); at += 65536) {
            const TerminalOutput piece = terminal.feed(std::string_view(output).substr(at, 65536));
            ASSERT_TRUE(piece.reply.empty() && piece.effects.empty()) << what;
        }
        EXPECT_TRUE(terminal.take_image_requests().empty()) << what;
        EXPECT_EQ(terminal.feed("x\e]2;next\a").effects, Effects{Title{"next"}}) << what;
        // A lone x in the first cell shows that nothing of the string was printed and that the
        // cursor did not move.
        EXPECT_EQ(terminal.rows(), "x||") << what;
    }
}

}  // namespace
}  // namespace brisvane::term

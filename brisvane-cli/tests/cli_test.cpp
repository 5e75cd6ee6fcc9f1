/*
 * Tests the command line's parsers, output filters, line editor and messages through their results
 * alone, without a console or a network. Output goes to strings through sinks or buffers, and
 * streams are often fed one byte at a time, so that each sequence is cut at every possible place.
 */
#include <gtest/gtest.h>

#include "copy/copy_args.hpp"
#include "copy/progress_line.hpp"
#include "forward/forward_args.hpp"
#include "play/play.hpp"
#include "play/safe_output.hpp"
#include "session/escape_scanner.hpp"
#include "session/session_end.hpp"
#include "session/telnet_args.hpp"
#include "terminal/console_output.hpp"
#include "terminal/line_editor.hpp"

namespace brisvane::cli {
namespace {

using namespace std::chrono_literals;
using Words = std::vector<std::string>;
using Cases = std::vector<std::pair<std::string, std::string>>;

TEST(SafeOutput, KeepsOnlyWhatChangesTheDisplayWhereverTheInputIsCut) {
    // 64 parameter bytes are the most that still get through; the same sequence with 65 leaves
    // nothing.
    const std::string longest = "\x1B[" + std::string(64, ';') + "m";
    for (const auto& [input, expected] : Cases{
             {"\x1B[0010m\x1B[2 q\x1B[9999A", "\x1B[0010m\x1B[2 q\x1B[9999A"},
             {"\x1B[6n\x1B[>c\x1B[18t\x1B[10000m\x1B[>4;1m\x1B[2$q\x1B[47h", ""},
             {longest + "\x1B[" + std::string(65, ';') + "m", longest},
             {"\x1B[?01;1000h\x1B[4;20l", "\x1B[?1h\x1B[4l"},
             {"\x1B]2;a\nb\x1B\\\x1B]0;\x7F\a\x1B]" + std::string(2000, 'x') + "\ac", "\x1B]2;ab\ac"},
             {"\x1BPq\ax\x1B\\\x1B[1\x18m\x1B[1\nm", "m\n\x1B[1m"},
             {"é\x9B\xC2\x9B\xFF\xE2\x82\x1B=", "é\uFFFD\uFFFD\x1B="},
         }) {
        SafeOutput filter;
        std::string output;
        // One filter takes the whole input byte by byte, so it has to carry its state from one
        // call to the next.
        for (const char byte : input) filter.feed({&byte, 1}, output);
        EXPECT_EQ(output, expected);
    }
}

TEST(ConsoleOutput, WritesWholeCharactersAndSequencesWhereverTheOutputIsCut) {
    std::vector<std::string> writes;
    ConsoleOutput output([&](std::string_view text) {
        // While everything is held back the sink is still called, with empty text. Those calls are
        // left out, so the list shows just the writes that matter.
        if (!text.empty()) writes.emplace_back(text);
        return IoResult<void>();
    });
    // The emoji is complete after the third chunk, which leaves "\xE2\x82" waiting. The "A" shows
    // that this character will never be finished, so it becomes U+FFFD, as does "\xFF"; "\xC3"
    // waits until finish().
    for (const char* chunk : {"\xF0", "\x9F\x98", "\x80\xE2\x82", "A\xFF\xC3"})
        ASSERT_TRUE(output.write(chunk));
    ASSERT_TRUE(output.finish());
    EXPECT_EQ(writes, (std::vector<std::string>{"\U0001F600", "\uFFFDA\uFFFD", "\uFFFD"}));

    writes.clear();
    // An ESC that may begin the end of a title is held together with the title, so
    // "\x1B]0;t\x1B\\" comes out in one write. "\x18" is no parameter byte, so it completes
    // "\x1B[1" and the "x" after it is plain text.
    const std::string sequences = "\x1B[?2004h$\x1B(B\x1B]0;t\x1B\\\x1B]2;\xE6\x97\xA5\a\x1B[1\x18x";
    for (const char byte : sequences) ASSERT_TRUE(output.write({&byte, 1}));
    EXPECT_EQ(writes, (std::vector<std::string>{"\x1B[?2004h", "$", "\x1B(B", "\x1B]0;t\x1B\\",
                                                "\x1B]2;\u65E5\a", "\x1B[1\x18", "x"}));

    // What is too long to hold back is written as it comes, and what never ends is dropped.
    writes.clear();
    // These 5002 bytes are more than the 4096 that may be held, and the ESC lies outside the last
    // 4096, so all of them go out at once. The short "\x1B[3" is held and then dropped by
    // finish().
    const std::string endless = "\x1BP" + std::string(5000, 'q');
    ASSERT_TRUE(output.write(endless));
    ASSERT_TRUE(output.write("\x1B[3"));
    ASSERT_TRUE(output.finish());
    EXPECT_EQ(writes, (std::vector<std::string>{endless}));
}

TEST(ConsoleOutput, EndsALineOnlyWhenTextWasLeftOnIt) {
    // The flag says whether end_line() has to write a line end. Titles and colours leave the line
    // empty, a lone carriage return does not clear it, and a sequence cut between chunks, as in
    // the last case, must not count its "m" as text.
    for (const auto& [chunks, ended] : std::initializer_list<std::pair<std::vector<std::string>, bool>>{
             {{}, false},
             {{"done\r\n"}, false},
             {{"done\r\n\x1B[0m\x1B]0;title\a\x1B(B"}, false},
             {{"login: "}, true},
             {{"a\n", "b"}, true},
             {{"a", "\n"}, false},
             {{"progress\r"}, true},
             {{"\n\x1B[1m", "\x1B[0m"}, false},
             {{"\n\x1B[1", "mx"}, true},
         }) {
        std::string written;
        ConsoleOutput output([&](std::string_view text) {
            written = text;
            return IoResult<void>();
        });
        for (const std::string& chunk : chunks) ASSERT_TRUE(output.write(chunk));
        ASSERT_TRUE(output.finish());
        written.clear();
        ASSERT_TRUE(output.end_line());
        EXPECT_EQ(written, ended ? "\r\n" : "") << ::testing::PrintToString(chunks);
        written.clear();
        // The first call has ended the line, so a second one adds no blank line.
        ASSERT_TRUE(output.end_line());
        EXPECT_EQ(written, "");
    }
}

TEST(EscapeScanner, ActsOnlyAtTheStartOfALineAndAcrossChunks) {
    EscapeScanner shell(EscapeScanner::Breaks::Refused);
    // "~~" at the start gives one "~", and the "~." after "a" is plain text. "~B" passes unchanged
    // because breaks are refused here. The last "~" follows a line end and is held until the next
    // chunk decides it: the "." then disconnects.
    EXPECT_EQ(shell.scan("~~.a~.\r~B\r~\n~").bytes, "~.a~.\r~B\r~\n");
    EXPECT_TRUE(shell.scan(".").disconnect);

    const EscapeScan scan = EscapeScanner(EscapeScanner::Breaks::Allowed).scan("x\r~B~B~.y");
    EXPECT_EQ(scan.bytes, "x\r");
    // Both breaks belong after the two bytes "x\r", so they have the same position. The "y" after
    // the disconnect is not among the bytes.
    EXPECT_EQ(scan.break_positions, (std::vector<std::size_t>{2, 2}));
    EXPECT_TRUE(scan.disconnect);
}

TEST(LineEditor, ErasesWholeCharactersAndStopsAtItsLimit) {
    LineEditor editor;
    // Backspace takes away all three bytes of the last character, TAB is ignored, and Ctrl+D does
    // nothing because the line is not empty.
    for (const char32_t key : std::u32string(U"a日本\b\t\x04")) editor.press(key);
    EXPECT_EQ(editor.line(), "a日");
    // Ctrl+U clears two characters, hence two rub-outs.
    EXPECT_EQ(editor.press(0x15), "\b \b\b \b");
    // Leaves 2 of the 1024 bytes free: too few for a character of 3 bytes, enough for "y".
    for (std::size_t i = 0; i < LineEditor::MAX_BYTES - 2; ++i) editor.press('x');
    EXPECT_EQ(editor.press(U'日'), "");
    EXPECT_EQ(editor.press('y'), "y");
    editor.press(0x03);
    EXPECT_EQ(editor.state(), LineEditor::State::Cancelled);
}

TEST(Arguments, TellIpv6AddressesFromPortsAndPaths) {
    const auto telnet = parse_telnet_args(Words{"[::2]", "-p+24", "-J", "ada@[::1]:2200"}).value();
    EXPECT_EQ(telnet.host, "::2");
    EXPECT_EQ(telnet.port, 24);
    EXPECT_EQ(telnet.jump, (session::Destination{"::1", 2200, "ada"}));
    // Several colons without brackets are all address, so no port is split off.
    EXPECT_EQ(parse_telnet_args(Words{"-J::1", "h"})->jump, (session::Destination{"::1"}));

    const auto forward =
        parse_forward_args(Words{"-l", "-D", "-L", ":80:[fe80::1]:22", "-D1080", "h"}).value();
    // An empty listening address is shown as "*" and listed as non-loopback, while -D1080 is not
    // in that list.
    EXPECT_EQ(describe(forward.forwards.at(0)), "L *:80 -> [fe80::1]:22");
    EXPECT_EQ(forward.non_loopback, Words{"-L :80:[fe80::1]:22"});

    const auto copy = parse_copy_args(Words{"u@[::1]:c@d", "u@[::1]:", "--", "-f"}).value();
    EXPECT_EQ(copy.destination, (session::Destination{"::1", {}, "u"}));
    // An "@" after the path's colon belongs to the path, and an empty path stays as an empty
    // source.
    EXPECT_EQ(copy.sources, (Words{"c@d", ""}));
    EXPECT_EQ(copy.target, "-f");
}

TEST(Pacer, ShortensPausesAndNeverGoesBack) {
    Pacer pacer({.speed = 4, .idle_limit = 2s});
    EXPECT_EQ(pacer.pause_before(100s), 0s);
    // The 10 s gap is first cut to the 2 s limit and then divided by the speed of 4. The other
    // order would give 2 s.
    EXPECT_EQ(pacer.pause_before(110s), 500ms);
    EXPECT_EQ(pacer.pause_before(50s), 0s);
    // Time 50 s did not move the pacer back: the pause counts from 110 s, so it is 1 s divided by
    // 4.
    EXPECT_EQ(pacer.pause_before(111s), 250ms);
}

TEST(ProgressLine, RoundsSizesToEven) {
    // With nothing to copy, the share counts as complete rather than dividing by zero.
    EXPECT_EQ(format_progress_line({.current_name = "f"}), "f  0 B / 0 B  100%");
    // 1280 bytes are exactly 1.25 KiB, which rounds to the even 1.2. The total is just short of 1
    // MiB, so it keeps the smaller unit even though it rounds to 1024.0.
    EXPECT_EQ(format_progress_line({.bytes_done = 1280, .bytes_total = 1048575}),
              "  1.2 KiB / 1024.0 KiB  0%");
}

TEST(SessionEnd, SaysOnceThatTheConnectionEnded) {
    using R = ssh::DisconnectReason;
    const IoError eof{IoErrorKind::UnexpectedEof, "unexpected end of the connection"};
    // Wraps an SSH error as the reason. In the second case that error holds a lost connection of
    // its own, and the line must be the same as for the plain loss.
    const auto failed = [](ssh::SshError error) {
        return R{R::Failed{std::make_shared<const ssh::SshError>(std::move(error))}};
    };
    const std::vector<std::pair<R, std::string_view>> cases{
        {{R::ConnectionLost{eof}}, "Connection to h lost: unexpected end of the connection"},
        {failed({ssh::SshError::Disconnected{{R::ConnectionLost{eof}}}}),
         "Connection to h lost: unexpected end of the connection"},
        {{R::ClosedByServer{}}, "Connection to h closed by the server."},
        {{R::ClosedByServer{"bye"}}, "Connection to h closed by the server: bye"},
        {{R::KeepaliveTimeout{}}, "Connection to h closed: the server stopped answering keepalives"},
        {{R::TooManyNegotiations{}},
         "Connection to h: the server sent too many negotiation requests; disconnected"},
        {failed({ssh::SshError::RequestRefused{"pty-req"}}),
         "Connection to h closed: the server refused the pty-req request"},
    };
    for (const auto& [reason, line] : cases) EXPECT_EQ(connection_ended_line("h", reason), line);
}

}  // namespace
}  // namespace brisvane::cli

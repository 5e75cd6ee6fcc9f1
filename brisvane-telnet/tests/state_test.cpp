/*
 * Feeds byte sequences to a TelnetState and compares the data, replies and encoded input with
 * exact expectations. No transport is involved. The options appear as their protocol numbers: 0 is
 * binary, 1 echo, 3 suppress go-ahead, 24 terminal type and 31 window size.
 */
#include "state.hpp"

#include <gtest/gtest.h>

#include "codes.hpp"

namespace brisvane::telnet {
namespace {

constexpr WindowSize SIZE{120, 40};
// A command that the parser reads and ignores.
constexpr std::uint8_t NOP = 241;

Bytes operator+(Bytes left, const Bytes& right) {
    append(left, right);
    return left;
}

// One conversation: all that the server sends, and the data and replies it must lead to, each
// joined into one run of bytes.
struct Exchange {
    const char* name;
    Bytes from_server;
    Bytes data;
    Bytes replies;
};

TEST(TelnetState, SeparatesDataAndAnswersHoweverTheBytesAreSplit) {
    const Bytes do_type{IAC, DO, 24};
    const Bytes will_type{IAC, WILL, 24};
    // In a subnegotiation of the terminal type, 1 asks for it and 0 introduces the answer.
    const Bytes send_type{IAC, SB, 24, 1, IAC, SE};
    const Bytes type_is{IAC, SB, 24, 0, 'v', 't', IAC, SE};
    // In the first case the doubled IAC gives one 255, NOP and a stray SE vanish, and the final
    // NUL stays because no CR precedes it. In the overlong case, 300 parameters exceed the limit
    // of 256, so that request gets no answer, while the "x" and the request after it are handled
    // as usual.
    const std::vector<Exchange> exchanges = {
        {"escaped IAC and ignored commands",
         {'a', IAC, IAC, IAC, NOP, 'b', IAC, SE, 0},
         {'a', 255, 'b', 0},
         {}},
        {"one NUL after CR is padding",
         {'\r', 0, 0, '\r', '\n', '\r', IAC, IAC, 0},
         {'\r', 0, '\r', '\n', '\r', 255, 0},
         {}},
        {"binary keeps the NUL until it ends",
         {IAC, WILL, 0, '\r', 0, IAC, WONT, 0, '\r', 0},
         {'\r', 0, '\r'},
         {IAC, DO, 0, IAC, DONT, 0}},
        {"our binary is not the server's", {IAC, DO, 0, '\r', 0}, {'\r'}, {IAC, WILL, 0}},
        {"only the server echoes", {IAC, DO, 1, IAC, WILL, 1}, {}, {IAC, WONT, 1, IAC, DO, 1}},
        {"both suppress go-ahead", {IAC, DO, 3, IAC, WILL, 3}, {}, {IAC, WILL, 3, IAC, DO, 3}},
        {"refusals",
         {IAC, WILL, 31, IAC, WILL, 24, IAC, DO, 255, IAC, DO, 255},
         {},
         {IAC, DONT, 31, IAC, DONT, 24, IAC, WONT, 255, IAC, WONT, 255}},
        {"what holds is not confirmed",
         {IAC, WONT, 1, IAC, DONT, 3, IAC, WILL, 1, IAC, WILL, 1},
         {},
         {IAC, DO, 1}},
        {"the size follows its agreement, once",
         {IAC, DO, 31, IAC, DO, 31, IAC, DONT, 31},
         {},
         {IAC, WILL, 31, IAC, SB, 31, 0, 120, 0, 40, IAC, SE, IAC, WONT, 31}},
        {"the type is told once agreed", send_type + do_type + send_type, {}, will_type + type_is},
        {"other subnegotiations",
         do_type +
             Bytes{IAC, SB, 24, 1, IAC, IAC, IAC, SE, IAC, SB, 24, IAC, SE, IAC, SB, 31, 1, IAC, SE, 'x'},
         {'x'},
         will_type},
        {"an overlong subnegotiation spoils only itself",
         do_type + Bytes{IAC, SB, 24} + Bytes(300, 1) + Bytes{IAC, SE, 'x'} + send_type,
         {'x'},
         will_type + type_is},
        {"a command abandons a subnegotiation",
         Bytes{IAC, SB, 24, 1} + do_type + Bytes{IAC, SB, 24, 1, IAC, NOP, 'x', IAC, SB, 5, 5} + send_type,
         {'x'},
         will_type + type_is},
    };
    for (const auto& exchange : exchanges) {
        // Once as a single chunk and once byte by byte, which breaks every command and CR pair at
        // each possible place. Both steps divide the length evenly, as first(step) needs.
        for (const std::size_t step : {exchange.from_server.size(), std::size_t{1}}) {
            TelnetState state("vt", SIZE);
            Bytes data;
            Bytes replies;
            for (ByteView rest = exchange.from_server; !rest.empty(); rest = rest.subspan(step)) {
                const Received received = state.receive(rest.first(step));
                append(data, received.data);
                for (const Bytes& reply : received.replies) append(replies, reply);
            }
            EXPECT_EQ(data, exchange.data) << exchange.name << ", in steps of " << step;
            EXPECT_EQ(replies, exchange.replies) << exchange.name << ", in steps of " << step;
        }
    }
}

TEST(TelnetState, TerminalTypeIsPrintableAndBounded) {
    // The space, the two bytes above ASCII, CR and DEL are dropped. "xterm" takes 5 of the 40
    // places, which leaves room for 35 of the 50 tildes.
    TelnetState state("x term\xff\xf0\r\x7f" + std::string(50, '~'), SIZE);
    const Received received = state.receive(Bytes{IAC, DO, 24, IAC, SB, 24, 1, IAC, SE});
    EXPECT_EQ(received.replies.back(),
              (Bytes{IAC, SB, 24, 0} + to_bytes("xterm") + Bytes(35, '~') + Bytes{IAC, SE}));
}

TEST(TelnetState, SizeIsReportedOnlyWhileTheServerWantsIt) {
    TelnetState state("vt", SIZE);
    EXPECT_EQ(state.resize({300, 50}), std::nullopt);
    // The last reply is the report, after the WILL. It holds the size set before the agreement:
    // 300 columns are 1 * 256 + 44.
    EXPECT_EQ(state.receive(Bytes{IAC, DO, 31}).replies.back(), (Bytes{IAC, SB, 31, 1, 44, 0, 50, IAC, SE}));
    // Each 255 is doubled: 255 columns become 0, 255, 255 and 0xFF01 rows become 255, 255, 1.
    EXPECT_EQ(state.resize({255, 0xFF01}), (Bytes{IAC, SB, 31, 0, 255, 255, 255, 255, 1, IAC, SE}));
    state.receive(Bytes{IAC, DONT, 31});
    EXPECT_EQ(state.resize(SIZE), std::nullopt);
}

TEST(TelnetState, InputGetsLineEndsUnlessItIsBinary) {
    TelnetState state("vt", SIZE);
    const auto encode = [&](std::string_view text) {
        return std::string(chars_of(state.encode_input(bytes_of(text))));
    };
    EXPECT_EQ(encode("a\rb\r\nc\n\xff\r"), "a\r\nb\r\nc\n\xff\xff\r\n");
    // The previous call ended in CR, whose LF has already gone out, so the first LF here is
    // skipped and the second is kept.
    EXPECT_EQ(encode("\n\n\r"), "\n\r\n");
    state.receive(Bytes{IAC, DO, 0});
    // Once binary is agreed, the LF is kept although the last call ended in CR. Only the doubling
    // of 255 remains.
    EXPECT_EQ(encode("\na\rb\r\n\xff"), "\na\rb\r\n\xff\xff");
}

}  // namespace
}  // namespace brisvane::telnet

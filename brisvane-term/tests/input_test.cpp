/*
 * Feeds keys, mouse events, wheel turns, focus changes and pastes to the input encoders and
 * compares the bytes they give with literals. The larger tables run one row at a time through a
 * single call, with the terminal modes passed in as an argument where the encoder depends on them.
 * A refusal to report is turned into a printable word, so refused input stands in the same tables
 * as the rest.
 */
#include "brisvane/term/input.hpp"

#include <gtest/gtest.h>

namespace brisvane::term {
namespace {

constexpr KeyModifiers SHIFT{.shift = true};
constexpr KeyModifiers CTRL{.ctrl = true};
constexpr KeyModifiers ALT{.alt = true};
constexpr KeyModifiers ALL{true, true, true};

// An encoder that returned a present but empty sequence would give "" here, which differs from
// "(nothing)".
std::string text_of(const std::optional<Bytes>& bytes) {
    return bytes ? std::string(chars_of(*bytes)) : "(nothing)";
}

TEST(Keys, AreEncodedAsByXterm) {
    using enum NamedKey;
    struct Press {
        TerminalKey key;
        KeyModifiers modifiers;
        std::string_view bytes;
        InputModes modes;
    };
    // Ctrl keeps the low five bits of a letter: 'c' is 0x63, so 0x03 is sent. '6', '/' and '?' do
    // not follow that rule, and '1' is sent unchanged. The modifier parameter is 1 plus 1 for
    // Shift, 2 for Alt and 4 for Ctrl, so ALL gives 8. The row for Ctrl+Space spells out its
    // length, as a view made from the literal alone would end at the NUL.
    for (const auto& [key, modifiers, bytes, modes] : std::initializer_list<Press>{
             {U'c', CTRL, "\x03"},
             {U'[', CTRL, "\e"},
             {U' ', CTRL, {"\0", 1}},
             {U'6', CTRL, "\x1E"},
             {U'/', CTRL, "\x1F"},
             {U'?', CTRL, "\x7F"},
             {U'1', CTRL, "1"},
             {U'é', ALT, "\eé"},
             {U'X', ALL, "\e\x18"},
             {Enter, {}, "\r"},
             {Enter, ALT, "\e\r\n", {.newline_mode = true}},
             {Tab, SHIFT, "\e[Z"},
             {Backspace, {}, "\x7F"},
             {Backspace, CTRL, "\b"},
             {Escape, ALT, "\e\e"},
             {Up, {}, "\e[A"},
             {Home, {}, "\eOH", {.application_cursor = true}},
             {Left, CTRL, "\e[1;5D", {.application_cursor = true}},
             {End, ALL, "\e[1;8F"},
             {Insert, {}, "\e[2~"},
             {Delete, SHIFT, "\e[3;2~"},
             {PageDown, ALT, "\e[6;3~"},
             {FunctionKey{1}, {}, "\eOP"},
             {FunctionKey{4}, CTRL, "\e[1;5S"},
             {FunctionKey{6}, {}, "\e[17~"},
             {FunctionKey{11}, {}, "\e[23~"},
             {FunctionKey{13}, {}, "\e[1;2P"},
             {FunctionKey{24}, {}, "\e[24;2~"},
             {FunctionKey{25}, {}, "(nothing)"},
         }) {
        EXPECT_EQ(text_of(encode_key_input(key, modifiers, modes)), bytes);
    }
}

TEST(Mouse, IsReportedAsTheModesAllow) {
    using enum MouseAction;
    using enum MouseButton;
    using enum MouseEncoding;
    struct Event {
        MouseReport report;
        MouseMode mode;
        MouseEncoding encoding;
        std::string_view bytes;
    };
    // Positions count from 0 and are reported from 1. Button codes add up: Right is 2, plus 4, 8
    // and 16 for the modifiers, makes 30, and motion adds 32. The Normal encoding adds 32 to each
    // value, so column 222 becomes 222 + 1 + 32 = 255, the last that fits a byte. In Utf8, row
    // 2014 becomes 2047, or U+07FF, the last character of two bytes.
    for (const auto& [report, mode, encoding, bytes] : std::initializer_list<Event>{
             {{Press, Left}, MouseMode::Off, Sgr, "(nothing)"},
             {{Press, Right, {4, 9}, ALL}, MouseMode::Click, Sgr, "\e[<30;5;10M"},
             {{Release, Middle, {65535, 0}}, MouseMode::Click, Sgr, "\e[<1;65536;1m"},
             {{Release, Middle}, MouseMode::Click, Normal, "\e[M#!!"},
             {{Motion, Left}, MouseMode::Click, Sgr, "(nothing)"},
             {{Motion, Left}, MouseMode::Drag, Sgr, "\e[<32;1;1M"},
             {{Motion, None}, MouseMode::Drag, Sgr, "(nothing)"},
             {{Motion, None}, MouseMode::Motion, Sgr, "\e[<35;1;1M"},
             {{Press, Left, {222, 0}}, MouseMode::Click, Normal, "\e[M \xFF!"},
             {{Press, Left, {223, 0}}, MouseMode::Click, Normal, "(nothing)"},
             {{Press, Left, {0, 2014}}, MouseMode::Click, Utf8, "\e[M !\u07FF"},
             {{Press, Left, {0, 2015}}, MouseMode::Click, Utf8, "(nothing)"},
         }) {
        EXPECT_EQ(text_of(encode_mouse_report(report, {.mouse_encoding = encoding, .mouse_mode = mode})),
                  bytes);
    }
}

TEST(Wheel, GoesToTheApplicationOrMovesTheView) {
    using Outcome = std::variant<Bytes, ScrollLines>;
    const InputModes mouse{.mouse_encoding = MouseEncoding::Sgr, .mouse_mode = MouseMode::Click};
    const InputModes pager{.application_cursor = true, .alternate_screen = true, .alternate_scroll = true};
    // One report is sent per line scrolled. Code 81 is 65 for wheel down plus 16 for Ctrl.
    EXPECT_EQ(encode_wheel_scroll(-2, {1, 2}, CTRL, mouse), Outcome(to_bytes("\e[<81;2;3M\e[<81;2;3M")));
    EXPECT_EQ(encode_wheel_scroll(2, {}, CTRL, pager), Outcome(to_bytes("\eOA\eOA")));
    // Shift keeps the wheel for the view even while the program asks for mouse reports.
    EXPECT_EQ(encode_wheel_scroll(3, {}, SHIFT, mouse), Outcome(ScrollLines{3}));
    EXPECT_EQ(encode_wheel_scroll(0, {}, {}, pager), Outcome(ScrollLines{0}));
    // Without the alternate screen the view moves. The distance is held to 100 lines, and
    // INT32_MIN has no positive counterpart in 32 bits, so it cannot simply be negated.
    EXPECT_EQ(encode_wheel_scroll(INT32_MIN, {}, {}, {.alternate_scroll = true}), Outcome(ScrollLines{-100}));
}

TEST(Focus, IsReportedOnRequest) {
    EXPECT_EQ(text_of(encode_focus_report(true, {})), "(nothing)");
    EXPECT_EQ(text_of(encode_focus_report(true, {.focus_reports = true})), "\e[I");
    EXPECT_EQ(text_of(encode_focus_report(false, {.focus_reports = true})), "\e[O");
}

TEST(Paste, CannotPressKeysUnnoticed) {
    struct Paste {
        std::string_view text;
        bool bracketed;
        std::string_view bytes;
        bool needs_confirmation;
    };
    // Line breaks become "\r", with "\r\n" counted as one, and tabs stay. Escape is dropped, so a
    // pasted "\e[201~" cannot close the bracket early. If nothing is left, no brackets are sent
    // either.
    for (const auto& [text, bracketed, bytes, needs_confirmation] : std::initializer_list<Paste>{
             {"a\tb\x03\x7F\u009B日", false, "a\tb日", false},
             {"a\r\nb\n\nc\r", false, "a\rb\r\rc\r", true},
             {"a\e[201~\nb", true, "\e[200~a[201~\rb\e[201~", false},
             {"\e", true, "", false},
         }) {
        const EncodedPaste paste = encode_paste(text, bracketed);
        EXPECT_EQ(chars_of(paste.bytes), bytes);
        EXPECT_EQ(paste.needs_confirmation, needs_confirmation);
    }
}

}  // namespace
}  // namespace brisvane::term

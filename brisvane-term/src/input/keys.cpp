/*
 * Encodes a key press or a change of focus as the bytes that a terminal sends to its program. The
 * kind of key picks the encoder: characters pass through Ctrl's mapping, named keys have sequences
 * of their own, and function keys go by number. Cursor, editing and function keys carry the
 * modifiers as a number within the sequence, while characters, Enter, Tab, Backspace and Escape
 * show Alt as an ESC in front.
 */
#include <array>
#include <string>
#include <utility>

#include <fmt/core.h>

#include "brisvane/base/match.hpp"
#include "brisvane/base/utf8.hpp"
#include "brisvane/term/input.hpp"

namespace brisvane::term {
namespace {

constexpr int UNMODIFIED = 1;

// Ctrl with Shift gives 1 + 1 + 4 = 6. Without modifiers the result is 1, which the callers take
// as the sign to leave the number out.
int modifier_code(KeyModifiers modifiers) {
    return UNMODIFIED + (modifiers.shift ? 1 : 0) + (modifiers.alt ? 2 : 0) + (modifiers.ctrl ? 4 : 0);
}

std::string with_alt(std::string_view text, KeyModifiers modifiers) {
    return fmt::format("{}{}", modifiers.alt ? "\x1B" : "", text);
}

/// A key whose sequence ends in a letter of its own.
std::string letter_key(char letter, KeyModifiers modifiers, bool application_form) {
    const int code = modifier_code(modifiers);
    // A modifier rules out the application form, which has no room for the number: Ctrl with Up is
    // `ESC [1;5A` in either cursor mode, while Up alone is `ESC OA` or `ESC [A`.
    if (code != UNMODIFIED) return fmt::format("\x1B[1;{}{}", code, letter);
    return fmt::format("\x1B{}{}", application_form ? 'O' : '[', letter);
}

/// A key whose sequence has a number of its own and ends in a tilde.
std::string numbered_key(int number, KeyModifiers modifiers) {
    const int code = modifier_code(modifiers);
    return code == UNMODIFIED ? fmt::format("\x1B[{}~", number) : fmt::format("\x1B[{};{}~", number, code);
}

/// What Ctrl makes of a character; one without a control of its own stays as it is.
char32_t control_of(char32_t character) {
    // The low five bits are the same for both cases of a letter, so `a` (0x61) and `A` (0x41) both
    // give 0x01. A space gives 0x00.
    if ((character >= '@' && character <= '~') || character == ' ') return character & 0x1F;
    // These digits run on from ESC: `3` gives 0x1B and `7` gives 0x1F.
    if (character >= '3' && character <= '7') return character - '3' + 0x1B;
    switch (character) {
        case '2': return 0x00;
        case '-':
        case '/': return 0x1F;
        case '8':
        case '?': return 0x7F;
        default: return character;
    }
}

std::string encode_character(char32_t character, KeyModifiers modifiers) {
    std::string text;
    append_utf8(text, modifiers.ctrl ? control_of(character) : character);
    return with_alt(text, modifiers);
}

std::string encode_named_key(NamedKey key, KeyModifiers modifiers, const InputModes& modes) {
    const auto cursor_key = [&](char letter) {
        return letter_key(letter, modifiers, modes.application_cursor);
    };
    switch (key) {
        case NamedKey::Enter: return with_alt(modes.newline_mode ? "\r\n" : "\r", modifiers);
        case NamedKey::Tab: return with_alt(modifiers.shift ? "\x1B[Z" : "\t", modifiers);
        case NamedKey::Backspace: return with_alt(modifiers.ctrl ? "\b" : "\x7F", modifiers);
        case NamedKey::Escape: return with_alt("\x1B", modifiers);
        case NamedKey::Up: return cursor_key('A');
        case NamedKey::Down: return cursor_key('B');
        case NamedKey::Right: return cursor_key('C');
        case NamedKey::Left: return cursor_key('D');
        case NamedKey::Home: return cursor_key('H');
        case NamedKey::End: return cursor_key('F');
        case NamedKey::Insert: return numbered_key(2, modifiers);
        case NamedKey::Delete: return numbered_key(3, modifiers);
        case NamedKey::PageUp: return numbered_key(5, modifiers);
        case NamedKey::PageDown: return numbered_key(6, modifiers);
    }
    std::unreachable();
}

std::string encode_function_key(int number, KeyModifiers modifiers) {
    // The numbers skip 16 and 22, so they come from a table: F5 is 15, F6 is 17 and F12 is 24.
    constexpr std::array F5_TO_F12{15, 17, 18, 19, 20, 21, 23, 24};
    if (number < 1 || number > 24) return "";
    // For xterm-256color, the second twelve are the first twelve with Shift.
    if (number > 12) {
        // F13 thus becomes F1 with Shift, `ESC [1;2P`, and a Shift already held makes no
        // difference to it.
        number -= 12;
        modifiers.shift = true;
    }
    // F1 to F4 end in `P` to `S` and take the application form whatever the cursor mode, so F1
    // alone is `ESC OP`.
    if (number <= 4) return letter_key(static_cast<char>('P' + number - 1), modifiers, true);
    return numbered_key(F5_TO_F12[number - 5], modifiers);
}

}  // namespace

std::optional<Bytes> encode_key_input(TerminalKey key, KeyModifiers modifiers, const InputModes& modes) {
    const std::string text = match(
        key, [&](char32_t character) { return encode_character(character, modifiers); },
        [&](NamedKey named) { return encode_named_key(named, modifiers, modes); },
        [&](FunctionKey function) { return encode_function_key(function.number, modifiers); });
    // A function key outside 1 to 24 ends up here, and nothing is sent for it.
    if (text.empty()) return std::nullopt;
    return to_bytes(text);
}

std::optional<Bytes> encode_focus_report(bool focused, const InputModes& modes) {
    if (!modes.focus_reports) return std::nullopt;
    return to_bytes(focused ? "\x1B[I" : "\x1B[O");
}

}  // namespace brisvane::term

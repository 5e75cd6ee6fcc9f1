/*
 * Turns mouse events into the reports that a program has asked for, and turns of the wheel into
 * reports, cursor keys or a scroll of the view. A report is first checked against the mouse mode,
 * then gets a code summed from its action and modifiers, and is written in the chosen encoding.
 * The wheel repeats one such report, or one cursor key, for each line.
 */
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include <fmt/core.h>

#include "brisvane/base/utf8.hpp"
#include "brisvane/term/input.hpp"

namespace brisvane::term {
namespace {

constexpr std::int32_t MAX_WHEEL_LINES = 100;

bool is_reported(const MouseReport& report, MouseMode mode) {
    if (report.kind != MouseAction::Motion) return mode != MouseMode::Off;
    // This relies on the order of `MouseMode`: moves with a button held are reported from `Drag`
    // up, those without from `Motion` up.
    return mode >= (report.button == MouseButton::None ? MouseMode::Motion : MouseMode::Drag);
}

int action_code(const MouseReport& report, MouseEncoding encoding) {
    const int button = static_cast<int>(report.button);
    switch (report.kind) {
        case MouseAction::Press: return button;
        // Only the SGR form can tell which button was released.
        case MouseAction::Release:
            return encoding == MouseEncoding::Sgr ? button : static_cast<int>(MouseButton::None);
        case MouseAction::Motion: return 32 + button;
        case MouseAction::WheelUp: return 64;
        case MouseAction::WheelDown: return 65;
    }
    std::unreachable();
}

int modifier_code(KeyModifiers modifiers) {
    return (modifiers.shift ? 4 : 0) + (modifiers.alt ? 8 : 0) + (modifiers.ctrl ? 16 : 0);
}

/// The old forms, in which each value is one character: a byte, or at most two bytes of UTF-8.
std::optional<Bytes> encode_as_characters(std::initializer_list<int> values, bool utf8) {
    std::string text = "\x1B[M";
    for (const int value : values) {
        // The offset of 32 keeps values clear of the control characters, so column 1 becomes `!`.
        // It also leaves 255 - 32 = 223 as the largest value in a byte and 2047 - 32 = 2015 in
        // UTF-8; one value beyond that gives up the whole report.
        const char32_t character = U' ' + value;
        if (character > (utf8 ? 0x7FF : 0xFF)) return std::nullopt;
        utf8 ? append_utf8(text, character) : text.push_back(static_cast<char>(character));
    }
    return to_bytes(text);
}

}  // namespace

std::optional<Bytes> encode_mouse_report(const MouseReport& report, const InputModes& modes) {
    if (!is_reported(report, modes.mouse_mode)) return std::nullopt;
    // The modifiers' 4, 8 and 16 do not overlap the wheel's codes: Ctrl with a turn up is 64 + 16
    // = 80.
    const int code = action_code(report, modes.mouse_encoding) + modifier_code(report.modifiers);
    const int column = report.position.column + 1;
    const int row = report.position.row + 1;
    if (modes.mouse_encoding != MouseEncoding::Sgr) {
        return encode_as_characters({code, column, row}, modes.mouse_encoding == MouseEncoding::Utf8);
    }
    const char final = report.kind == MouseAction::Release ? 'm' : 'M';
    return to_bytes(fmt::format("\x1B[<{};{};{}{}", code, column, row, final));
}

std::variant<Bytes, ScrollLines> encode_wheel_scroll(std::int32_t lines, ScreenPosition position,
                                                     KeyModifiers modifiers, const InputModes& modes) {
    // The limit bounds the bytes that one turn can send, and keeps `std::abs` away from the lowest
    // integer, which it cannot negate.
    lines = std::clamp(lines, -MAX_WHEEL_LINES, MAX_WHEEL_LINES);
    const bool reports = modes.mouse_mode != MouseMode::Off;
    const bool cursor_keys = modes.alternate_screen && modes.alternate_scroll;
    // Shift leaves the wheel to the view even when a program asks for reports.
    if (lines == 0 || modifiers.shift || !(reports || cursor_keys)) return ScrollLines{lines};

    const MouseAction turn = lines > 0 ? MouseAction::WheelUp : MouseAction::WheelDown;
    // Reports take precedence over cursor keys. If the position does not fit the encoding, the
    // result is empty bytes, not a scroll.
    const auto one_line = reports ? encode_mouse_report({turn, MouseButton::None, position, modifiers}, modes)
                                  : encode_key_input(lines > 0 ? NamedKey::Up : NamedKey::Down, {}, modes);
    Bytes bytes;
    for (int line = 0; one_line && line < std::abs(lines); ++line) append(bytes, *one_line);
    return bytes;
}

}  // namespace brisvane::term

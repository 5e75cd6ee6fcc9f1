#pragma once

// Turns what the user does into the bytes that the remote application expects, as xterm sends them.

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "brisvane/base/bytes.hpp"

namespace brisvane::term {

enum class MouseEncoding : std::uint8_t { Normal, Utf8, Sgr };

/// Each mode reports what the one before it does, and more.
enum class MouseMode : std::uint8_t { Off, Click, Drag, Motion };

/// The modes, set by the remote application, that decide how input is encoded.
struct InputModes {
    bool application_cursor = false;
    bool application_keypad = false;
    bool bracketed_paste = false;
    bool focus_reports = false;
    bool alternate_screen = false;
    bool alternate_scroll = false;
    bool newline_mode = false;
    MouseEncoding mouse_encoding = MouseEncoding::Normal;
    MouseMode mouse_mode = MouseMode::Off;

    bool operator==(const InputModes&) const = default;
};

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;

    bool operator==(const KeyModifiers&) const = default;
};

enum class NamedKey : std::uint8_t {
    Enter,
    Tab,
    Backspace,
    Escape,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
};

/// F1 to F24.
struct FunctionKey {
    int number = 1;
};

/// A character, with Shift already applied, or a key that has none.
using TerminalKey = std::variant<char32_t, NamedKey, FunctionKey>;

/// The bytes of a key press; nothing when the key has no encoding.
std::optional<Bytes> encode_key_input(TerminalKey key, KeyModifiers modifiers, const InputModes& modes);

enum class MouseAction : std::uint8_t { Press, Release, Motion, WheelUp, WheelDown };
enum class MouseButton : std::uint8_t { Left, Middle, Right, None };

/// A cell of the visible screen, counted from 0.
struct ScreenPosition {
    std::uint16_t column = 0;
    std::uint16_t row = 0;

    bool operator==(const ScreenPosition&) const = default;
};

struct MouseReport {
    MouseAction kind = MouseAction::Press;
    MouseButton button = MouseButton::None;
    ScreenPosition position;
    KeyModifiers modifiers;
};

/// The bytes of a mouse event; nothing when the mouse mode leaves it out or the encoding cannot hold it.
std::optional<Bytes> encode_mouse_report(const MouseReport& report, const InputModes& modes);

/// Lines by which to move the view; positive is back into the history.
struct ScrollLines {
    std::int32_t lines = 0;

    bool operator==(const ScrollLines&) const = default;
};

/// What a turn of the wheel by `lines` (positive: away from the user; at most 100 count) does: mouse reports
/// or cursor keys for the application or, if it wants neither or Shift is held, a move of the view.
std::variant<Bytes, ScrollLines> encode_wheel_scroll(std::int32_t lines, ScreenPosition position,
                                                     KeyModifiers modifiers, const InputModes& modes);

/// The report that the terminal gained or lost the focus; nothing unless the application asked for it.
std::optional<Bytes> encode_focus_report(bool focused, const InputModes& modes);

struct EncodedPaste {
    /// Empty when nothing is left of the text.
    Bytes bytes;
    /// The application would take a line break in it for the Enter key.
    bool needs_confirmation = false;
};

/// Pasted text without controls other than TAB and with one CR for each line break, in brackets if asked.
EncodedPaste encode_paste(std::string_view text, bool bracketed);

}  // namespace brisvane::term

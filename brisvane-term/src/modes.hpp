#pragma once

#include <optional>

#include "brisvane/term/input.hpp"
#include "brisvane/term/screen_copy.hpp"
#include "screen.hpp"

namespace brisvane::term {

/// The modes that do not affect where text is written. Those that do belong to the `Screen`.
struct Modes {
    bool application_cursor = false;
    bool application_keypad = false;
    bool newline = false;
    bool bracketed_paste = false;
    bool focus_reports = false;
    /// On from the start, so that the wheel scrolls a pager that knows nothing of mice.
    bool alternate_scroll = true;
    bool utf8_mouse = false;
    bool sgr_mouse = false;
    MouseMode mouse = MouseMode::Off;

    bool cursor_visible = true;
    CursorShape cursor_shape = CursorShape::Block;
    bool reverse_video = false;
    bool allow_column_switch = false;
};

/// A mode as a sequence names it: DEC's private ones, marked by `?`, are numbered apart from ANSI's.
struct ModeNumber {
    bool dec = false;
    int number = 0;
};

/// Ignores a mode that it does not know.
void set_mode(ModeNumber mode, bool on, Modes& modes, Screen& screen);
/// Nothing for an unknown mode.
std::optional<bool> is_mode_set(ModeNumber mode, const Modes& modes, const Screen& screen);

InputModes input_modes_of(const Modes& modes, const Screen& screen);

}  // namespace brisvane::term

/*
 * Sets, resets and queries terminal modes. A number is looked up first as a plain flag in `Modes`,
 * then as an ANSI mode, a mouse mode, and last as a DEC mode that acts on the `Screen`. Setting
 * and querying keep to this order, so the steps after the ANSI one need not ask whether a number
 * is DEC's. `input_modes_of` gathers what handling input needs from both holders of state.
 */
#include "modes.hpp"

namespace brisvane::term {
namespace {

// ANSI modes
constexpr int INSERT = 4;
constexpr int NEWLINE = 20;

// DEC modes that are more than a flag
constexpr int COLUMN_SWITCH = 3;
constexpr int ORIGIN = 6;
constexpr int AUTOWRAP = 7;
constexpr int ALTERNATE_PAGE = 47;
constexpr int ALTERNATE_PAGE_CLEARED_AFTER = 1047;
constexpr int SAVED_CURSOR = 1048;
constexpr int ALTERNATE_PAGE_WITH_SAVED_CURSOR = 1049;

/// The flag behind a mode that is no more than that; otherwise null.
bool Modes::* flag_of(ModeNumber mode) {
    // ANSI numbers are settled before the switch, whose cases are DEC's alone: a plain 25 yields
    // null, while `?25` is the cursor's visibility.
    if (!mode.dec) return mode.number == NEWLINE ? &Modes::newline : nullptr;
    switch (mode.number) {
        case 1: return &Modes::application_cursor;
        case 5: return &Modes::reverse_video;
        case 25: return &Modes::cursor_visible;
        case 40: return &Modes::allow_column_switch;
        case 66: return &Modes::application_keypad;
        case 1004: return &Modes::focus_reports;
        case 1005: return &Modes::utf8_mouse;
        case 1006: return &Modes::sgr_mouse;
        case 1007: return &Modes::alternate_scroll;
        case 2004: return &Modes::bracketed_paste;
        default: return nullptr;
    }
}

std::optional<MouseMode> mouse_mode_of(int dec_number) {
    switch (dec_number) {
        case 1000: return MouseMode::Click;
        case 1002: return MouseMode::Drag;
        case 1003: return MouseMode::Motion;
        default: return std::nullopt;
    }
}

/// The width is the window's to decide, but programs count on the rest of what the switch does.
void switch_columns(Screen& screen) {
    screen.set_margins(screen.page().all_rows());
    screen.erase_in_display(ErasePart::All);
}

void set_screen_mode(int dec_number, bool on, Screen& screen) {
    switch (dec_number) {
        case ORIGIN: return screen.set_origin_mode(on);
        case AUTOWRAP: return screen.set_autowrap(on);
        case ALTERNATE_PAGE: return screen.use_alternate_page(on);
        case ALTERNATE_PAGE_CLEARED_AFTER:
            // The erase must come before the switch back, while the alternate page is still the
            // current one. Without the check, a reset on the main page would wipe that page
            // instead.
            if (!on && screen.on_alternate_page()) screen.erase_in_display(ErasePart::All);
            return screen.use_alternate_page(on);
        case SAVED_CURSOR: return on ? screen.save_cursor() : screen.restore_cursor();
        case ALTERNATE_PAGE_WITH_SAVED_CURSOR:
            // Entering saves, switches and then erases, so the page left keeps its text; leaving
            // switches back before it restores the cursor.
            if (on) screen.save_cursor();
            screen.use_alternate_page(on);
            return on ? screen.erase_in_display(ErasePart::All) : screen.restore_cursor();
        default: return;
    }
}

}  // namespace

void set_mode(ModeNumber mode, bool on, Modes& modes, Screen& screen) {
    if (const auto flag = flag_of(mode)) {
        modes.*flag = on;
    } else if (!mode.dec) {
        if (mode.number == INSERT) screen.set_insert_mode(on);
    } else if (const auto mouse = mouse_mode_of(mode.number)) {
        // The three mouse modes share one field, so the last one set wins and resetting any of
        // them clears it: after 1003 is set, a reset of 1000 gives `Off`.
        modes.mouse = on ? *mouse : MouseMode::Off;
    } else if (mode.number == COLUMN_SWITCH) {
        // Set and reset do the same here, and neither does anything unless mode 40 is on.
        if (modes.allow_column_switch) switch_columns(screen);
    } else {
        set_screen_mode(mode.number, on, screen);
    }
}

std::optional<bool> is_mode_set(ModeNumber mode, const Modes& modes, const Screen& screen) {
    if (const auto flag = flag_of(mode)) return modes.*flag;
    if (!mode.dec) return mode.number == INSERT ? std::optional(screen.insert_mode()) : std::nullopt;
    if (const auto mouse = mouse_mode_of(mode.number)) return modes.mouse == *mouse;
    switch (mode.number) {
        case ORIGIN: return screen.cursor().origin_mode;
        case AUTOWRAP: return screen.autowrap();
        case ALTERNATE_PAGE:
        case ALTERNATE_PAGE_CLEARED_AFTER:
        // One state answers for all three, so a page entered by 47 also reads as set under 1049.
        case ALTERNATE_PAGE_WITH_SAVED_CURSOR: return screen.on_alternate_page();
        default: return std::nullopt;
    }
}

InputModes input_modes_of(const Modes& modes, const Screen& screen) {
    // SGR wins when both encodings are on. The flags stay separate, so resetting 1006 falls back
    // to UTF-8 if 1005 is still set.
    const MouseEncoding without_sgr = modes.utf8_mouse ? MouseEncoding::Utf8 : MouseEncoding::Normal;
    return {.application_cursor = modes.application_cursor,
            .application_keypad = modes.application_keypad,
            .bracketed_paste = modes.bracketed_paste,
            .focus_reports = modes.focus_reports,
            .alternate_screen = screen.on_alternate_page(),
            .alternate_scroll = modes.alternate_scroll,
            .newline_mode = modes.newline,
            .mouse_encoding = modes.sgr_mouse ? MouseEncoding::Sgr : without_sgr,
            .mouse_mode = modes.mouse};
}

}  // namespace brisvane::term

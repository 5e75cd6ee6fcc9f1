/*
 * Carries out control characters, escape sequences and control sequences on the screen and on the
 * state that `emulator_` holds. A control sequence is offered to `move_cursor`, `edit` and
 * `change_setting` in turn; each returns whether the sequence was its own, and the first to say so
 * ends the search. What none of them takes goes to `answer_query`, whose result is sent as the
 * reply. Sequences count rows and columns from 1 and the screen from 0, so positions lose one on
 * the way.
 */
#include "interpreter.hpp"

#include <utility>

#include "queries.hpp"

namespace brisvane::term {
namespace {

constexpr char SHIFT_OUT = 0x0E;
constexpr char SHIFT_IN = 0x0F;

/// A number for a sequence's marker, intermediate and final character, in that order, to switch on.
constexpr int key(std::string_view characters) {
    int value = 0;
    // Absent characters are 0 and are skipped, so a sequence with marker `?`, no intermediate and
    // final `h` gives 0x3F68, the same as `key("?h")`. Three characters take 24 bits, which an
    // `int` holds.
    for (const char character : characters) value = character == 0 ? value : value << 8 | character;
    return value;
}

int key_of(const ControlSequence& sequence) {
    const std::array characters{sequence.marker, sequence.intermediate, sequence.final};
    return key({characters.data(), characters.size()});
}

std::optional<ErasePart> erase_part(int selector) {
    // The check comes before the cast, so a selector past the last part never becomes an
    // enumerator that does not exist; the callers then erase nothing.
    if (selector > static_cast<int>(ErasePart::All)) return std::nullopt;
    return static_cast<ErasePart>(selector);
}

}  // namespace

void Interpreter::control_character(char control) {
    switch (control) {
        case '\a': return emulator_.output.add(Bell{});
        // The target is not limited here: at column 0 this asks the screen for column -1.
        case '\b': return screen_.move_to_column(screen_.cursor().column - 1);
        case '\t': return screen_.move_tabs(1);
        case '\n':
        case '\v':
        // Vertical tab and form feed count as line feeds. In newline mode all three also return to
        // the first column.
        case '\f': return emulator_.modes.newline ? next_line() : screen_.line_feed();
        case '\r': return screen_.move_to_column(0);
        case SHIFT_OUT: return screen_.charsets().lock_shift(1);
        case SHIFT_IN: return screen_.charsets().lock_shift(0);
        default: return;
    }
}

void Interpreter::escape_sequence(char intermediate, char final) {
    if (intermediate == 0) {
        plain_escape(final);
    } else if (intermediate >= '(' && intermediate <= '+') {
        // The four characters from `(` to `+` follow one another, so the difference is the number
        // of the set: `*` designates set 2, the one that `ESC N` and `ESC n` shift to.
        screen_.charsets().designate(intermediate - '(', final);
    } else if (intermediate == '#' && final == '8') {
        screen_.show_alignment_pattern();
    }
}

void Interpreter::plain_escape(char final) {
    switch (final) {
        case '7': return screen_.save_cursor();
        case '8': return screen_.restore_cursor();
        case '=': emulator_.modes.application_keypad = true; return;
        case '>': emulator_.modes.application_keypad = false; return;
        case 'D': return screen_.line_feed();
        case 'E': return next_line();
        case 'H': return screen_.tab_stops().set(screen_.cursor().column, true);
        case 'M': return screen_.reverse_line_feed();
        // `N` and `O` shift for the next character alone, whereas `n` and `o` below hold until
        // another lock.
        case 'N': return screen_.charsets().single_shift(2);
        case 'O': return screen_.charsets().single_shift(3);
        case 'c': return full_reset();
        case 'n': return screen_.charsets().lock_shift(2);
        case 'o': return screen_.charsets().lock_shift(3);
        default: return;
    }
}

void Interpreter::apply_control_sequence(const ControlSequence& sequence) {
    const char final = sequence.final;
    // No cell is ever protected, so the selective erasures, marked by `?`, are the plain ones.
    const bool selective = sequence.marker == '?' && (final == 'J' || final == 'K');
    // With any other marker or an intermediate, the same final character means something else:
    // `CSI > u` must not restore the cursor, nor `CSI ! p` be looked up as an edit.
    if ((sequence.marker == 0 || selective) && sequence.intermediate == 0) {
        if (move_cursor(final, sequence.parameters) || edit(final, sequence.parameters)) return;
    }
    if (!change_setting(sequence)) emulator_.output.reply(answer_query(sequence, emulator_));
}

bool Interpreter::move_cursor(char final, const Parameters& parameters) {
    // One number serves as a distance and as a position. As it is at least 1, `CSI A` moves up one
    // row and `CSI H` goes to row 0 and column 0.
    const int count = parameters.at_least_one(0);
    const int row = screen_.addressed_row();
    const int column = screen_.cursor().column;
    switch (final) {
        case 'A': screen_.move_rows(-count); break;               // CUU
        case 'B': screen_.move_rows(count); break;                // CUD
        case 'C':                                                 // CUF
        case 'a': screen_.move_to_column(column + count); break;  // HPR
        case 'D': screen_.move_to_column(column - count); break;  // CUB
        case 'E':                                                 // CNL
        case 'F':                                                 // CPL
            screen_.move_rows(final == 'E' ? count : -count);
            screen_.move_to_column(0);
            break;
        case 'G':                                                                     // CHA
        case '`': screen_.move_to_column(count - 1); break;                           // HPA
        case 'H':                                                                     // CUP
        case 'f': screen_.move_to(count - 1, parameters.at_least_one(1) - 1); break;  // HVP
        case 'I': screen_.move_tabs(count); break;                                    // CHT
        case 'Z': screen_.move_tabs(-count); break;                                   // CBT
        case 'd': screen_.move_to(count - 1, column); break;                          // VPA
        case 'e': screen_.move_to(row + count, column); break;                        // VPR
        case 's': screen_.save_cursor(); break;                                       // SCOSC
        case 'u': screen_.restore_cursor(); break;                                    // SCORC
        default: return false;
    }
    return true;
}

bool Interpreter::edit(char final, const Parameters& parameters) {
    const int count = parameters.at_least_one(0);
    switch (final) {
        case '@': screen_.insert_cells(count); break;      // ICH
        case 'J': erase_in_display(parameters[0]); break;  // ED
        case 'K':                                          // EL
            // An unknown selector erases nothing, yet the sequence still counts as handled and is
            // not passed on as a query.
            if (const auto part = erase_part(parameters[0])) screen_.erase_in_line(*part);
            break;
        case 'L': screen_.insert_lines(count); break;  // IL
        case 'M': screen_.delete_lines(count); break;  // DL
        case 'P': screen_.delete_cells(count); break;  // DCH
        case 'S': screen_.scroll_up(count); break;     // SU
        case 'T':                                      // SD; with more parameters, a mouse request
            // The longer form is ignored but also counts as handled, so it goes no further.
            if (parameters.size() == 1) screen_.scroll_down(count);
            break;
        case 'X': screen_.erase_cells(count); break;  // ECH
        case 'b':                                     // REP, unless a count has parts
            if (parameters.joined() == 0) screen_.repeat_last_character(count);
            break;
        default: return false;
    }
    return true;
}

bool Interpreter::change_setting(const ControlSequence& sequence) {
    const Parameters& parameters = sequence.parameters;
    // One number for all three characters tells apart sequences that end alike: ` q` sets the
    // cursor's shape, while a bare `q` reaches the default. The labels are computed at compile
    // time, so listing a sequence twice does not compile.
    switch (key_of(sequence)) {
        case key("h"):
        case key("?h"): set_modes(sequence, true); break;
        case key("l"):
        case key("?l"): set_modes(sequence, false); break;
        case key("g"): clear_tab_stops(parameters[0]); break;
        case key("r"): set_margins(parameters); break;
        case key(" q"): set_cursor_shape(parameters[0]); break;
        case key("!p"): soft_reset(); break;
        // This is the only case that can still decline, because `t` has uses besides the title
        // stack; those go on to `answer_query`.
        case key("t"): return use_title_stack(parameters);
        default: return false;
    }
    return true;
}

bool Interpreter::use_title_stack(const Parameters& parameters) {
    constexpr int SAVE = 22;
    constexpr int RESTORE = 23;
    constexpr int ICON_TITLE_ONLY = 1;
    // The second number tells which title is meant. `CSI 22;0t` and `CSI 22;2t` both save, while
    // `CSI 22;1t` is declined before the stack is touched.
    if (parameters[1] == ICON_TITLE_ONLY) return false;
    if (parameters[0] == SAVE) emulator_.titles.save();
    if (parameters[0] == RESTORE) emulator_.titles.restore(emulator_.output);
    return parameters[0] == SAVE || parameters[0] == RESTORE;
}

void Interpreter::set_margins(const Parameters& parameters) {
    // A bottom of 0 stands for the last row: on a screen of 24 rows, `CSI 5;0r` gives the margins
    // 4 and 23.
    const int bottom = parameters[1] == 0 ? screen_.rows() : parameters[1];
    screen_.set_margins({parameters.at_least_one(0) - 1, bottom - 1});
}

void Interpreter::erase_in_display(int selector) {
    constexpr int HISTORY = 3;
    // The history is cleared on the main page directly, whichever page is being shown.
    if (selector == HISTORY) screen_.main_page().clear_history();
    if (const auto part = erase_part(selector)) screen_.erase_in_display(*part);
}

void Interpreter::clear_tab_stops(int selector) {
    // Selector 0 removes just the stop in the cursor's column and 3 removes them all; other
    // selectors change nothing.
    if (selector == 0) screen_.tab_stops().set(screen_.cursor().column, false);
    if (selector == 3) screen_.tab_stops().clear_all();
}

void Interpreter::set_modes(const ControlSequence& sequence, bool on) {
    // A sequence may list several modes, which are applied in the order written. The marker goes
    // along with each number, because `4` and `?4` are different modes.
    for (const int number : sequence.parameters) {
        set_mode({sequence.marker == '?', number}, on, emulator_.modes, screen_);
    }
}

void Interpreter::set_cursor_shape(int selector) {
    using enum CursorShape;
    // The default, then each shape blinking and steady.
    constexpr std::array SHAPES{Block, Block, Block, Underline, Underline, Beam, Beam};
    // Selectors 3 and 4 both give an underline, as blinking is not kept, and from 7 on the shape
    // stays as it was. `std::cmp_less` compares the signed selector with the unsigned size by
    // value, so a negative one could not pass as a huge index.
    if (std::cmp_less(selector, SHAPES.size())) emulator_.modes.cursor_shape = SHAPES[selector];
}

void Interpreter::next_line() {
    screen_.move_to_column(0);
    screen_.line_feed();
}

void Interpreter::soft_reset() {
    screen_.soft_reset();
    // Only the four modes below are put back here. Others, such as newline mode, keep their
    // setting until a full reset.
    Modes& modes = emulator_.modes;
    modes.application_cursor = false;
    modes.application_keypad = false;
    modes.cursor_visible = true;
    modes.cursor_shape = CursorShape::Block;
}

void Interpreter::full_reset() {
    screen_.reset();
    // Replacing the whole structure returns every mode to its initial value, so a newly added mode
    // is covered here without a line of its own, unlike in `soft_reset`.
    emulator_.modes = {};
    emulator_.colors.reset_all();
    emulator_.titles.reset(emulator_.output);
}

}  // namespace brisvane::term

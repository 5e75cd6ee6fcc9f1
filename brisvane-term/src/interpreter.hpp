#pragma once

#include "emulator.hpp"
#include "graphic_rendition.hpp"
#include "os_commands.hpp"
#include "parser.hpp"

namespace brisvane::term {

/// Gives each control and sequence the meaning that it has in xterm, and ignores those it does not know.
class Interpreter final : public ParserListener {
public:
    explicit Interpreter(Emulator& emulator)
        : emulator_(emulator), screen_(emulator.screen), commands_(emulator) {}

    void print_ascii(std::string_view text) override { screen_.print_ascii(text); }
    void print(std::u32string_view text) override { screen_.print(text); }
    // Only text is repeated by REP: every other thing that comes leaves it nothing to repeat.
    void execute(char control) override {
        screen_.forget_last_character();
        control_character(control);
    }
    void escape(char intermediate, char final) override {
        screen_.forget_last_character();
        escape_sequence(intermediate, final);
    }
    [[gnu::always_inline]] void control_sequence(const ControlSequence& sequence) override {
        // Renditions and the cursor placed (CUP) are most of the sequences that come, so they take the
        // shortest way.
        const bool plain = sequence.marker == 0 && sequence.intermediate == 0;
        if (plain && sequence.final == 'm') {
            screen_.forget_last_character();
            return apply_graphic_rendition(sequence.parameters, screen_.pen());
        }
        if (plain && sequence.final == 'H') {
            screen_.forget_last_character();
            return screen_.move_to(sequence.parameters.at_least_one(0) - 1,
                                   sequence.parameters.at_least_one(1) - 1);
        }
        // REP reads the character before the sequence.
        apply_control_sequence(sequence);
        screen_.forget_last_character();
    }
    void command_begin() override {
        screen_.forget_last_character();
        commands_.begin();
    }
    void command_text(std::string_view piece) override { commands_.add(piece); }
    void command_end(std::string_view terminator) override { commands_.end(terminator); }
    void discard() override { screen_.forget_last_character(); }

private:
    void control_character(char control);
    void escape_sequence(char intermediate, char final);
    void apply_control_sequence(const ControlSequence& sequence);
    void plain_escape(char final);
    // Each tells whether the sequence is one of its own.
    bool move_cursor(char final, const Parameters& parameters);
    bool edit(char final, const Parameters& parameters);
    bool change_setting(const ControlSequence& sequence);
    bool use_title_stack(const Parameters& parameters);

    void set_margins(const Parameters& parameters);
    void erase_in_display(int selector);
    void clear_tab_stops(int selector);
    void set_modes(const ControlSequence& sequence, bool on);
    void set_cursor_shape(int selector);
    void next_line();
    void soft_reset();
    void full_reset();

    Emulator& emulator_;
    Screen& screen_;
    OsCommands commands_;
};

}  // namespace brisvane::term

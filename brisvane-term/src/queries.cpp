/*
 * Turns a parsed query into the reply that goes back to the program. The intermediate, final and
 * marker choose a helper, which formats numbers read from the emulator and changes nothing in it.
 * An empty string means that there is nothing to send.
 */
#include "queries.hpp"

#include <fmt/core.h>

namespace brisvane::term {
namespace {

/// A VT220 with colour. The version is below every one from which programs infer xterm's later extensions.
std::string device_attributes(char marker) {
    switch (marker) {
        case 0: return "\x1B[?62;22c";
        case '>': return "\x1B[>1;10;0c";
        default: return "";
    }
}

std::string status_report(char marker, int request, const Screen& screen) {
    // Replies count from 1. With the origin mode on and the top margin at row 5, a cursor in row 7
    // is reported as 7 - 5 + 1 = 3.
    const int row = screen.addressed_row() + 1;
    const int column = screen.cursor().column + 1;
    if (marker == 0 && request == 5) return "\x1B[0n";
    if (marker == 0 && request == 6) return fmt::format("\x1B[{};{}R", row, column);
    if (marker == '?' && request == 6) return fmt::format("\x1B[?{};{};1R", row, column);
    return "";
}

std::string mode_report(ModeNumber mode, const Emulator& emulator) {
    const std::optional<bool> on = is_mode_set(mode, emulator.modes, emulator.screen);
    // 1 stands for set, 2 for reset and 0 for a mode that is not recognised.
    return fmt::format("\x1B[{}{};{}$y", mode.dec ? "?" : "", mode.number, on ? (*on ? 1 : 2) : 0);
}

std::string size_report(int request, const Screen& screen, CellPixels cell) {
    // Widened so that the products with the cell's pixels are made in 64 bits.
    const std::int64_t rows = screen.rows();
    const std::int64_t columns = screen.columns();
    switch (request) {
        case 14: return fmt::format("\x1B[4;{};{}t", rows * cell.height, columns * cell.width);
        case 16: return fmt::format("\x1B[6;{};{}t", cell.height, cell.width);
        case 18: return fmt::format("\x1B[8;{};{}t", rows, columns);
        default: return "";
    }
}

}  // namespace

std::string answer_query(const ControlSequence& sequence, const Emulator& emulator) {
    const char marker = sequence.marker;
    const int request = sequence.parameters[0];
    // Has to come first, as the next check turns away every other intermediate.
    if (sequence.intermediate == '$' && sequence.final == 'p' && (marker == 0 || marker == '?')) {
        return mode_report({marker == '?', request}, emulator);
    }
    if (sequence.intermediate != 0) return "";
    switch (sequence.final) {
        case 'c': return request == 0 ? device_attributes(marker) : "";
        case 'n': return status_report(marker, request, emulator.screen);
        case 't': return marker == 0 ? size_report(request, emulator.screen, emulator.cell) : "";
        default: return "";
    }
}

}  // namespace brisvane::term

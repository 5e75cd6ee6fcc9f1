#pragma once

#include <string>
#include <string_view>

#include "brisvane/term/terminal.hpp"

namespace brisvane::term {

/// A terminal with short ways to write to it and to look at it.
class TestTerminal : public Terminal {
public:
    using Terminal::Terminal;
    TestTerminal(std::uint16_t columns, std::uint16_t rows, std::uint32_t history = 100)
        : Terminal({.settings = {.scrollback_lines = history}, .size = {columns, rows}}) {}

    TerminalOutput feed(std::string_view output) { return filter_output_bytes(bytes_of(output)); }
    std::string reply_to(std::string_view output) { return std::string(chars_of(feed(output).reply)); }
    void resize(std::uint16_t columns, std::uint16_t rows) { resize_terminal({columns, rows}, {}); }

    /// The rows in view, each ended by `|`.
    [[nodiscard]] std::string rows() const {
        std::string text = screen_text(copy_screen());
        for (char& character : text) character = character == '\n' ? '|' : character;
        return text;
    }

    [[nodiscard]] ScreenCell cell(int row, int column) const { return copy_screen().row(row)[column]; }

    /// Selects from the first cell to the last, both included.
    std::string select(Point first, Point last, SelectionKind kind = SelectionKind::Plain) {
        start_selection(kind, first, Side::Left);
        extend_selection(last, Side::Right);
        return selected_text().value_or("(nothing)");
    }

    /// The history and the screen, with wrapped lines joined.
    std::string all_text() {
        return select({-viewport().history_lines, 0}, {size().rows - 1, size().columns - 1});
    }
};

/// Output, and what must come of it.
struct Case {
    std::string_view what;
    std::string output;
    std::string expected;
};

}  // namespace brisvane::term

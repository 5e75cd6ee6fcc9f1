// Output with resizes, scrolling, selections and new settings mixed in. Whatever comes, the screen stays well
// formed, the outcome does not depend on how the output is split, and no reply can type a line.
//
// The byte 0xFF, which UTF-8 never uses, starts an action: one byte chooses it and two are its arguments.

#include "brisvane/term/terminal.hpp"

#include <algorithm>
#include <utility>

#include "brisvane/base/result.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/base/utf8.hpp"

namespace brisvane::term {
namespace {

constexpr std::uint8_t ACTION = 0xFF;
constexpr std::size_t ACTION_BYTES = 4;
constexpr ImageLimits IMAGE_LIMITS{
    .max_encoded_bytes = 1024, .max_pixels = 4096, .max_session_bytes = 1 << 20};
// Small sizes let a short input reach the limits: 5 rows and 20 lines of scrollback are full after
// 25 lines.
constexpr TerminalOptions OPTIONS{.settings = {.scrollback_lines = 20, .images = IMAGE_LIMITS},
                                  .size = {12, 5},
                                  .osc52_write = true,
                                  .osc52_max_bytes = 16};

void check(bool holds, std::string_view what) {
    if (!holds) fatal(what);
}

void act(Terminal& terminal, std::uint8_t choice, std::uint8_t first, std::uint8_t second) {
    // The first coordinate runs from -22 to 9 and the second from 0 to 31, so points beyond the 12
    // by 5 screen occur too.
    const Point point{first % 32 - 22, second % 32};
    const Side side = second < 128 ? Side::Left : Side::Right;
    switch (choice % 8) {
        case 0:
        case 1:
            // Zero columns or rows are possible: a first of 64 gives 64 % 32 = 0.
            return terminal.resize_terminal(
                {static_cast<std::uint16_t>(first % 32), static_cast<std::uint16_t>(second % 10)},
                {static_cast<std::uint16_t>(choice / 16), 16});
        // Bytes from 128 up turn negative and scroll the other way; 255 becomes -1.
        case 2: return terminal.apply_scroll(ScrollLines{static_cast<std::int8_t>(first)});
        case 3:
        // The top two bits of first choose the kind, 0 to 3, and its low five bits the point: 200
        // gives kind 3 and coordinate 8 - 22 = -14.
        case 4: return terminal.start_selection(static_cast<SelectionKind>(first / 64), point, side);
        case 5:
        case 6: return terminal.extend_selection(point, side);
        default: return terminal.apply_settings({.scrollback_lines = first % 32U, .images = IMAGE_LIMITS});
    }
}

// A chunk size of 0 would never advance, but fuzz passes 0 only with empty output, for which the
// loop does not run.
void feed(Terminal& terminal, ByteView output, std::size_t chunk_bytes) {
    for (; !output.empty(); output = output.subspan(std::min(chunk_bytes, output.size()))) {
        const Bytes reply =
            terminal.filter_output_bytes(output.first(std::min(chunk_bytes, output.size()))).reply;
        check(chars_of(reply).find_first_of("\r\n") == std::string_view::npos, "a reply ends a line");
    }
    // Pictures are stored only after the whole output, so that both terminals get them at the same
    // point however it was split.
    for (const ImageRequest& request : terminal.take_image_requests()) {
        if (terminal.wants_image(request.id)) terminal.store_inline_image(decode_inline_image(request));
    }
}

void check_shape(const ScreenCopy& screen) {
    check(screen.cells.size() == std::size_t{screen.size.columns} * screen.size.rows, "cells are missing");
    for (std::size_t row = 0; row < screen.size.rows; ++row) {
        bool after_wide = false;
        for (const ScreenCell& cell : screen.row(row)) {
            // The exchange yields whether the previous cell was wide and remembers this one, so a
            // spacer must follow each wide cell and nothing else. A wide cell in the last column
            // leaves after_wide set, which fails below the loop.
            check(cell.wide_spacer == std::exchange(after_wide, cell.wide), "half of a wide character");
            check(!is_control(cell.character) && cell.combining.size() <= 16,
                  "a cell holds what it must not");
        }
        check(!after_wide, "a wide character crosses the edge");
    }
    if (const auto& cursor = screen.cursor) {
        check(cursor->position.column < screen.size.columns && cursor->position.row < screen.size.rows,
              "the cursor is off the screen");
    }
    for (const ImageDraw& draw : screen.images) {
        check(draw.width > 0 && draw.height > 0 &&
                  draw.column + draw.width <= static_cast<float>(screen.size.columns),
              "a piece of a picture is off the screen");
    }
}

/// The screen without the pixels of its pictures, which belong to one terminal alone.
ScreenCopy checked_screen(const Terminal& terminal) {
    ScreenCopy screen = terminal.copy_screen();
    check_shape(screen);
    check(is_valid_utf8(terminal.selected_text().value_or("")), "the selection is not UTF-8");
    for (ImageDraw& draw : screen.images) draw.image.reset();
    return screen;
}

void fuzz(ByteView input) {
    Terminal at_once(OPTIONS);
    Terminal bytewise(OPTIONS);
    while (!input.empty()) {
        const ByteView output = input.first(std::ranges::find(input, ACTION) - input.begin());
        feed(at_once, output, output.size());
        feed(bytewise, output, 1);
        input = input.subspan(output.size());
        // An action cut short by the end of the input is dropped. The bytes FF 08 05 03 give
        // choice 8 % 8 = 0, a resize to 5 columns and 3 rows.
        if (input.size() >= ACTION_BYTES) {
            for (Terminal* terminal : {&at_once, &bytewise}) act(*terminal, input[1], input[2], input[3]);
        }
        // Consumes at least the ACTION byte if there is one, so each round leaves less input and
        // the loop ends.
        input = input.subspan(std::min(ACTION_BYTES, input.size()));
        check(checked_screen(at_once) == checked_screen(bytewise) &&
                  at_once.viewport() == bytewise.viewport() &&
                  at_once.selected_text() == bytewise.selected_text(),
              "the outcome depends on the chunks");
    }
}

}  // namespace
}  // namespace brisvane::term

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    brisvane::term::fuzz({data, size});
    return 0;
}

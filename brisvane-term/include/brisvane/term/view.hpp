#pragma once

// The user's side of a terminal: which of its lines are shown, and which text is selected.

#include <compare>
#include <cstdint>
#include <variant>

#include "brisvane/term/input.hpp"
#include "brisvane/term/options.hpp"

namespace brisvane::term {

struct Viewport {
    GridSize size;
    /// The lines kept above the screen; the alternate screen has none.
    std::int32_t history_lines = 0;
    /// How far the view is scrolled back, from 0 (the live screen) to `history_lines`.
    std::int32_t display_offset = 0;

    bool operator==(const Viewport&) const = default;
};

enum class ScrollStep : std::uint8_t { PageUp, PageDown, Top, Bottom };

/// A display offset to go to.
struct ScrollToOffset {
    std::int32_t offset = 0;

    bool operator==(const ScrollToOffset&) const = default;
};

using ScrollRequest = std::variant<ScrollLines, ScrollStep, ScrollToOffset>;

/// A cell of the screen or the history. Line 0 is the top of the live screen; the history is negative.
struct Point {
    std::int32_t line = 0;
    std::int32_t column = 0;

    auto operator<=>(const Point&) const = default;
};

/// The half of a cell that the pointer is on.
enum class Side : std::uint8_t { Left, Right };

enum class SelectionKind : std::uint8_t { Plain, Block, Word, Line };

}  // namespace brisvane::term

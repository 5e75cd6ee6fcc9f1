#pragma once

#include <deque>
#include <span>

#include "brisvane/term/view.hpp"
#include "packed_line.hpp"

namespace brisvane::term {

/// Narrowing multiplies lines, so those that the history has no room for are dropped on the way.
struct RewrapLimits {
    /// How many lines are kept of the text before the spared one.
    int lines = 0;
    /// The first of the old lines whose text must all be kept.
    int spared_line = 0;
};

/// Joins wrapped lines and breaks them anew. Each point, whose line is an index into `lines`, moves with its
/// cell; one just behind a full line gets the column `new_width`, and one in dropped text goes to the start.
void rewrap_lines(std::deque<PackedLine>& lines, int old_width, int new_width, RewrapLimits limits,
                  std::span<Point* const> points);

}  // namespace brisvane::term

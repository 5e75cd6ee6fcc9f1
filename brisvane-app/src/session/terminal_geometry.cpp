/*
 * Converts between a view's rectangle, its grid of cells and its scrollback position. Sizes are
 * worked out in points, with the grid's origin rounded to whole pixels and a strip at the right
 * kept for the scrollbar. The same strip width goes into the view size, the cell count and the
 * scrollbar, so the three agree.
 */
#include "session/terminal_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "brisvane/ui/theme.hpp"

namespace brisvane::app {
namespace {

constexpr float STRIP_WIDTH = ui::theme::SCROLLBAR_WIDTH;
constexpr float TRACK_MARGIN = 3;
constexpr float SHORTEST_THUMB = 24;

// Snaps the corner to whole pixels: at scale 1.5 a left edge of 10.3 points is 15.45 pixels, which
// becomes 15 pixels or 10 points.
ui::Point origin_of(ui::Rect view, float scale) {
    return {std::round(view.left * scale) / scale, std::round(view.top * scale) / scale};
}

/// The whole part of `value` within the limits; the lower one if it is not a number.
std::uint16_t whole_between(float value, int lowest, int highest) {
    // fmax and fmin return the other operand when one is NaN, so a NaN ends up as the lower limit.
    // Limiting before the cast also keeps the value in the range of the target type.
    return static_cast<std::uint16_t>(
        std::fmin(std::fmax(value, static_cast<float>(lowest)), static_cast<float>(highest)));
}

std::uint16_t count_that_fits(float room, float cell, std::uint16_t fewest) {
    // A cell's size in points is rounded, which must not cost an exact fit its last cell.
    constexpr float TOLERANCE = 0.01F;
    const float count = (room + TOLERANCE) / cell;
    // A cell of no size makes the quotient infinite or NaN, and then the smallest grid is used.
    return std::isfinite(count) ? whole_between(count, fewest, std::numeric_limits<std::uint16_t>::max())
                                : fewest;
}

}  // namespace

ui::Size terminal_view_size(CellMetrics cell, term::GridSize size) {
    return {static_cast<float>(size.columns) * cell.width() + STRIP_WIDTH,
            static_cast<float>(size.rows) * cell.height()};
}

term::GridSize cells_that_fit(ui::Rect view, CellMetrics cell) {
    const ui::Point origin = origin_of(view, cell.scale);
    return {count_that_fits(view.right - STRIP_WIDTH - origin.x, cell.width(), term::SMALLEST_GRID.columns),
            count_that_fits(view.bottom - origin.y, cell.height(), term::SMALLEST_GRID.rows)};
}

GridGeometry::GridGeometry(ui::Rect view, CellMetrics cell, term::GridSize size)
    : view_(view),
      cell_(cell),
      size_(size),
      origin_(origin_of(view, cell.scale)),
      size_of_cell_{cell.width(), cell.height()} {}

ui::Rect GridGeometry::cell_area() const {
    return {view_.left, view_.top, view_.right - STRIP_WIDTH, view_.bottom};
}

ui::Rect GridGeometry::span(std::size_t column, std::size_t row, std::size_t count) const {
    return ui::Rect::at(corner(column, row),
                        {static_cast<float>(count) * size_of_cell_.width, size_of_cell_.height});
}

CellHalf GridGeometry::half_at(ui::Point point) const {
    const float across = (point.x - origin_.x) / size_of_cell_.width;
    const float down = (point.y - origin_.y) / size_of_cell_.height;
    // Points outside the grid land on its nearest cell, so a drag beyond the edge still has a
    // target.
    const term::ScreenPosition cell{whole_between(across, 0, size_.columns - 1),
                                    whole_between(down, 0, size_.rows - 1)};
    // Measured from the limited column: 3.6 is the right half of column 3. In a grid of 80
    // columns, 85 gives column 79 and its right half, and a negative value gives the left half of
    // column 0.
    return {cell, across - static_cast<float>(cell.column) >= 0.5F ? term::Side::Right : term::Side::Left};
}

Scrollbar::Scrollbar(ui::Rect view, const term::Viewport& shown)
    : viewport(shown),
      strip{view.right - STRIP_WIDTH, view.top, view.right, view.bottom},
      track(strip.inset(TRACK_MARGIN)) {
    if (shown.history_lines <= 0 || track.empty()) return;
    const auto history = static_cast<float>(shown.history_lines);
    const auto rows = static_cast<float>(shown.size.rows);
    const float length =
        std::min(std::max(SHORTEST_THUMB, track.height() * rows / (rows + history)), track.height());
    // Offset 0, the live screen, puts the thumb at the bottom, and an offset equal to the history
    // puts it at the top.
    const float top =
        track.top + (track.height() - length) * (1 - static_cast<float>(shown.display_offset) / history);
    thumb = {track.left, top, track.right, top + length};
}

std::int32_t Scrollbar::offset_at(float y) const {
    const float travel = thumb ? track.height() - thumb->height() : 0;
    // With no thumb or no room to move it, the current offset is kept, which also avoids a
    // division by zero.
    if (travel <= 0 || std::isnan(y)) return viewport.display_offset;
    const float back = 1 - std::clamp(y - track.top, 0.0F, travel) / travel;
    // The inverse of the thumb's placement: with 152 points of travel and 76 lines of history, 76
    // points below the track's top gives offset 38.
    return static_cast<std::int32_t>(std::lround(back * static_cast<float>(viewport.history_lines)));
}

}  // namespace brisvane::app

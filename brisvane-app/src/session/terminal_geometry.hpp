#pragma once

// Where the cells and the scrollbar of a terminal view lie, in the window's points.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "brisvane/term/view.hpp"
#include "brisvane/ui/geometry.hpp"
#include "session/terminal_fonts.hpp"

namespace brisvane::app {

/// The size of a view that has room for exactly this many cells, and for its scrollbar.
ui::Size terminal_view_size(CellMetrics cell, term::GridSize size);

/// How many cells fit into a view; never fewer than a terminal needs.
term::GridSize cells_that_fit(ui::Rect view, CellMetrics cell);

/// The left or right half of a cell on the screen.
struct CellHalf {
    term::ScreenPosition cell;
    term::Side side = term::Side::Left;

    bool operator==(const CellHalf&) const = default;
};

class GridGeometry {
public:
    /// `size` is the terminal's own, which lags behind the view's until the session has applied it.
    GridGeometry(ui::Rect view, CellMetrics cell, term::GridSize size);

    [[nodiscard]] ui::Rect view() const { return view_; }
    /// The view without the scrollbar's strip.
    [[nodiscard]] ui::Rect cell_area() const;
    [[nodiscard]] CellMetrics cell() const { return cell_; }

    /// The top left corner of a cell.
    [[nodiscard]] ui::Point corner(std::size_t column, std::size_t row) const {
        return origin_ + ui::Point{static_cast<float>(column) * size_of_cell_.width,
                                   static_cast<float>(row) * size_of_cell_.height};
    }
    /// What `count` cells of a row cover.
    [[nodiscard]] ui::Rect span(std::size_t column, std::size_t row, std::size_t count = 1) const;
    /// The half of a cell that is nearest to a point.
    [[nodiscard]] CellHalf half_at(ui::Point point) const;

private:
    ui::Rect view_;
    CellMetrics cell_;
    term::GridSize size_;
    ui::Point origin_;
    ui::Size size_of_cell_;
};

struct Scrollbar {
    Scrollbar(ui::Rect view, const term::Viewport& shown);

    /// The display offset that brings the thumb's top to `y`.
    [[nodiscard]] std::int32_t offset_at(float y) const;

    term::Viewport viewport;
    /// What takes the pointer.
    ui::Rect strip;
    ui::Rect track;
    /// Absent while there is nothing to scroll to.
    std::optional<ui::Rect> thumb;
};

}  // namespace brisvane::app

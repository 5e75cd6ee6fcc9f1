#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "brisvane/ui/layout.hpp"

namespace brisvane::ui {

struct RowsOptions {
    std::size_t count = 0;
    /// From the top of one row to the top of the next.
    float height = theme::ROW_HEIGHT;
    /// Scrolls this row into view.
    std::optional<std::size_t> reveal;
};

/// Rows of one height, inside a scroll area. Only those in view are drawn, each as a `row`, so a frame
/// costs the same however many there are.
Rect virtual_rows(Ui& ui, const RowsOptions& options, FunctionRef<void(std::size_t index)> draw_row);

/// The same for rows of different heights. `tops` holds the offset of each row, ascending from 0, and
/// then the total height; keep it between frames.
Rect virtual_rows(Ui& ui, std::span<const float> tops, std::optional<std::size_t> reveal,
                  FunctionRef<void(std::size_t index)> draw_row);

struct TableColumn {
    /// The table has a header if some column has a title.
    std::string_view title;
    /// 0: the widest cell that is drawn. `FILL`: a share of what the other columns leave.
    float width = 0;
    Align align = Align::Start;
    /// Of a `FILL` column: what its cells keep before the others shrink. It keeps its title whole too.
    float least_width = 104;
};

struct TableOptions {
    std::vector<TableColumn> columns;
    std::size_t rows = 0;
    bool striped = false;
    /// 0: each row is as high as its cells, and all are drawn. Otherwise only those in view are; give the
    /// columns widths then, or they change as the table scrolls.
    float row_height = 0;
};

/// On either side of a table's cells.
inline constexpr float TABLE_CELL_PADDING = 8;

/// The header row of a table, with the line under it.
inline constexpr float TABLE_HEADER_HEIGHT = theme::ROW_HEIGHT + 2;

/// Draws each cell as a `row`. Columns that are too wide together shrink, and their labels wrap.
Rect table(Ui& ui, const TableOptions& options,
           FunctionRef<void(std::size_t row, std::size_t column)> draw_cell);

struct ListRowOptions {
    bool selected = false;
    Icon icon = Icon::None;
    /// Weak text on a second line, which makes the row `TWO_LINE_ROW_HEIGHT` high. The row is then recorded
    /// as "{title}, {subtitle}".
    std::string_view subtitle;
    /// Weak text at the right end.
    std::string_view detail;
    /// Levels of indentation.
    int depth = 0;
    float width = FILL;
    bool draggable = false;
};

inline constexpr float TWO_LINE_ROW_HEIGHT = 46;

/// A row that can be clicked. Texts that do not fit end in "…" and show whole in a tooltip.
Response list_row(Ui& ui, std::string_view title, const ListRowOptions& options = {});

/// A `list_row` with an arrow before it, for a folder or a section that folds. It only reports the click.
Response tree_row(Ui& ui, std::string_view title, bool expanded, const ListRowOptions& options = {});

}  // namespace brisvane::ui

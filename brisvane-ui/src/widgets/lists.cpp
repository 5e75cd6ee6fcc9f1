/*
 * Draws long lists, tables and the rows of lists and trees. Both forms of virtual_rows reserve the
 * full height of a list but draw only the rows around the clip; table uses them when its rows have
 * a fixed height and otherwise draws each row in turn. A TableLayout settles the column widths
 * from what an earlier frame learned, places the cells of the header and the rows, and is finished
 * after them, so that the next frame knows what the columns need.
 */
#include "brisvane/ui/lists.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "brisvane/ui/labels.hpp"
#include "brisvane/ui/overlays.hpp"
#include "widgets/parts.hpp"

namespace brisvane::ui {
namespace {

using detail::lay_out;
using detail::LayoutCursor;

constexpr TextStyle TITLE_STYLE{theme::WEAK_TEXT, Typeface::Strong, theme::SMALL_TEXT_SIZE};

/// `top_of(count)` is the total height.
Rect rows_in_view(Ui& ui, std::size_t count, std::optional<std::size_t> reveal,
                  FunctionRef<float(std::size_t)> top_of, FunctionRef<void(std::size_t)> draw_row) {
    const Rect whole = ui.allocate({ui.available().width(), top_of(count)});
    const auto rect_of = [&](std::size_t index) {
        return Rect{whole.left, whole.top + top_of(index), whole.right, whole.top + top_of(index + 1)};
    };
    if (reveal && *reveal < count) ui.scroll_into_view(rect_of(*reveal));

    const Rect clip = ui.painter().clip();
    // Finds the first row whose bottom lies below the top of the clip, which needs tops that never
    // decrease. In a list that starts at 0 with rows 20 high, a clip from 100 to 200 gives 5. Rows
    // 4 to 10 are then drawn, as the loop ends after the first row that starts at 200 or beyond.
    std::size_t first = 0;
    for (std::size_t end = count; first < end;) {
        const std::size_t middle = std::midpoint(first, end);
        if (rect_of(middle).bottom <= clip.top) {
            first = middle + 1;
        } else {
            end = middle;
        }
    }
    // One row beyond each edge is drawn too, so that Tab and the arrow keys can move on to it.
    const Id id = ui.make_id("rows");
    // The test keeps the unsigned index from wrapping at 0. If the whole list lies above the clip,
    // first equals count, and the last row is still drawn.
    for (std::size_t index = first == 0 ? 0 : first - 1; index < count; ++index) {
        const Rect rect = rect_of(index);
        const detail::NestedScope scope(ui.context());
        // The id comes from the row's index and not from its place in view, so a row keeps its id
        // while the list scrolls.
        scope->id = id.with(index);
        lay_out(ui, LayoutCursor::row(rect, {.height = rect.height()}), [&] { draw_row(index); });
        if (rect.top >= clip.bottom) break;
    }
    return whole;
}

/// Draws a table's rows and learns what its columns need.
class TableLayout {
public:
    // Keeps pointers to both arguments, so they must outlive the layout. The widths are settled
    // here, before the first row, and hold for the whole frame.
    TableLayout(Ui& ui, const TableOptions& options)
        : ui_(&ui), options_(&options), id_(ui.make_id("table")), needed_(options.columns.size()) {
        share_out(ui.available().width());
    }

    /// `number` tells the row from the others.
    float draw_row(Rect room, std::size_t number, float band, FunctionRef<void(std::size_t)> draw_cell) {
        // The band is the least height. A taller cell raises the result, and the caller decides
        // whether the row grows with it.
        float height = band;
        float left = room.left;
        for (std::size_t column = 0; column < widths_.size(); ++column) {
            const Rect cell{left + TABLE_CELL_PADDING, room.top, left + widths_[column] - TABLE_CELL_PADDING,
                            room.bottom};
            const detail::NestedScope scope(ui_->context());
            scope->id = id_.with(number).with(column);
            height = std::max(height, fill_cell(cell, column, band, [&] { draw_cell(column); }));
            left += widths_[column];
        }
        return height;
    }

    void stripe(Rect rect, std::size_t row) const {
        if (options_->striped && row % 2 == 0) ui_->painter().fill(rect, theme::STRIPE, theme::RADIUS);
    }

    void finish() {
        // Must follow the last row, since needed_ grows with the rows drawn. Where only the rows
        // in view are drawn, the column widths follow those rows.
        for (std::size_t column = 0; column < needed_.size(); ++column) {
            ui_->context().remember(id_.with(column), {needed_[column], 0});
        }
    }

private:
    float fill_cell(Rect cell, std::size_t column, float band, Content content) {
        detail::Context& context = ui_->context();
        const TableColumn& spec = options_->columns[column];
        const Id id = context.scope.id;
        if (spec.align != Align::Start) {
            // The content's width is known only from an earlier frame. The cell is moved to the
            // right and never to the left, so content wider than the cell starts at its left edge.
            const float start =
                detail::aligned_start(spec.align, cell.left, cell.right, context.recall(id).width);
            cell = cell.moved({std::max(0.0F, start - cell.left), 0});
        }
        // A column that fits its content may grow to the table's width, unless the table is too narrow.
        if (spec.width == 0 && !squeezed_[column])
            cell.right = cell.left + table_width_ - 2 * TABLE_CELL_PADDING;
        const Size used = lay_out(*ui_, LayoutCursor::row(cell, {.height = band}), content);
        if (spec.align != Align::Start) context.remember(id, used);
        // Only a column that fits its content learns what it needs: one that filled a share before starts
        // anew, rather than from the width of its share.
        if (spec.width == 0)
            needed_[column] = std::max(needed_[column], squeezed_[column] ? known_need(column) : used.width);
        return used.height;
    }

    // A squeezed column remembers this value again instead of the width it used. If it needs 300
    // and got 200, storing the 200 would keep it narrow even after the table became wider.
    float known_need(std::size_t column) { return ui_->context().recall(id_.with(column)).width; }

    // Runs once for each layout, as widths_ is appended to. Columns of a fixed width are served
    // first, then those that fit their content, which have a width of 0, and the filling ones
    // divide what remains.
    void share_out(float table_width) {
        table_width_ = table_width;
        const std::vector<TableColumn>& columns = options_->columns;
        std::vector<std::size_t> fitting;
        float left_over = table_width;
        // A filling column keeps its least width, and its title whole.
        std::vector<float> least(columns.size());
        for (std::size_t column = 0; column < columns.size(); ++column) {
            const float title = ui_->painter().line_width(columns[column].title, TITLE_STYLE, table_width);
            least[column] =
                std::min(table_width, std::max(columns[column].least_width, title) + 2 * TABLE_CELL_PADDING);
        }
        // Held back from the shares of the fitting columns, so that long content in them does not
        // use up the least widths of the filling ones.
        float kept_for_filling = 0;
        for (std::size_t column = 0; column < columns.size(); ++column)
            if (columns[column].width == FILL) kept_for_filling += least[column];
        for (std::size_t column = 0; column < columns.size(); ++column) {
            const float width = columns[column].width;
            widths_.push_back(width == 0      ? known_need(column) + 2 * TABLE_CELL_PADDING
                              : width == FILL ? 0
                                              : width);
            if (width == 0) {
                fitting.push_back(column);
            } else {
                left_over -= widths_.back();
            }
        }
        // Narrow columns keep what they need; the wide ones share the rest.
        squeezed_.assign(columns.size(), false);
        // Served from narrow to wide. With 300 to share, nothing held back and widths of 50, 120
        // and 200, the shares are 100, 125 and 130: the first two get what they need, and the last
        // is squeezed to 130.
        std::ranges::sort(fitting, {}, [&](std::size_t column) { return widths_[column]; });
        auto unserved = static_cast<float>(fitting.size());
        for (const std::size_t column : fitting) {
            const float share = std::floor((left_over - kept_for_filling) / unserved--);
            squeezed_[column] = widths_[column] > share;
            widths_[column] = std::min(widths_[column], share);
            left_over -= widths_[column];
        }
        // The widest least widths first: a column that its share does not serve takes its least, and the
        // others share what is left.
        std::vector<std::size_t> filling_columns;
        for (std::size_t column = 0; column < columns.size(); ++column)
            if (columns[column].width == FILL) filling_columns.push_back(column);
        std::ranges::sort(filling_columns, std::greater{}, [&](std::size_t column) { return least[column]; });
        auto unfilled = static_cast<float>(filling_columns.size());
        for (const std::size_t column : filling_columns) {
            // With 300 left and least widths of 160, 40 and 40, the first takes 160 instead of its
            // share of 100, and the others get 70 each. In the opposite order, the two narrow ones
            // would take 100 each and the total would be 360.
            widths_[column] = std::max(least[column], std::floor(left_over / unfilled--));
            left_over -= widths_[column];
        }
    }

    Ui* ui_;
    const TableOptions* options_;
    Id id_;
    float table_width_ = 0;
    std::vector<float> widths_;
    std::vector<bool> squeezed_;
    std::vector<float> needed_;
};

void draw_header(Ui& ui, TableLayout& layout, const TableOptions& options) {
    if (std::ranges::all_of(options.columns, &std::string_view::empty, &TableColumn::title)) return;
    const Rect rect = ui.allocate({ui.available().width(), TABLE_HEADER_HEIGHT});
    // The header's row number is options.rows, one past the last row, so its cell ids differ from
    // theirs. The titles go through the same cells as the content, so a fitting column also learns
    // the width of its title.
    layout.draw_row(rect, options.rows, theme::ROW_HEIGHT, [&](std::size_t column) {
        const std::string_view title = options.columns[column].title;
        if (!title.empty()) elided_label(ui, title, TITLE_STYLE);
    });
    ui.painter().fill({rect.left, rect.bottom - 2, rect.right, rect.bottom - 1}, theme::BORDER);
}

Response draw_list_row(Ui& ui, std::string_view title, const ListRowOptions& options,
                       std::optional<bool> expanded) {
    const bool two_lines = !options.subtitle.empty();
    const std::string name =
        two_lines ? std::string(title).append(", ").append(options.subtitle) : std::string(title);
    const Rect rect = ui.allocate(
        {detail::fitting_width(ui, options.width), two_lines ? TWO_LINE_ROW_HEIGHT : theme::ROW_HEIGHT});
    // Comes before the visibility test, so that a row just beyond the edge is registered and can
    // be reached from the keyboard.
    const Response response = ui.interact(rect, {.role = expanded ? Role::TreeItem : Role::ListItem,
                                                 .label = name,
                                                 .sense = options.draggable ? DRAGGABLE : CLICKABLE,
                                                 .value = options.detail,
                                                 .selected = options.selected,
                                                 .expanded = expanded});
    const Painter painter = ui.painter();
    if (!painter.is_visible(rect)) return response;
    if (options.selected) painter.fill(rect, theme::SELECTION, theme::RADIUS);
    detail::paint_hover(painter, response);
    ui.paint_focus(response);

    const Color weak = options.selected ? theme::TEXT : theme::WEAK_TEXT;
    Rect text = rect.inset(TABLE_CELL_PADDING, 0);
    text.left += theme::INDENT * static_cast<float>(options.depth);
    if (expanded) {
        text.left -= 2;
        detail::cut_icon(painter, text, *expanded ? Icon::ChevronDown : Icon::ChevronRight, weak);
    }
    detail::cut_icon(painter, text, options.icon, options.icon == Icon::Folder ? theme::ACCENT_LINE : weak);
    if (options.icon != Icon::None) text.left += two_lines ? 4 : 1;
    if (!options.detail.empty()) {
        // The detail is placed before the title, because the title gets only what it leaves, less
        // a gap. It is measured against half of the remaining width.
        const float width = painter.line_width(options.detail, {}, text.width() / 2);
        painter.text_in({text.right - width, text.top, text.right, text.bottom}, options.detail,
                        {.color = weak});
        text.right -= width + theme::GAP;
    }

    const TextStyle title_style{.color = options.selected ? theme::STRONG_TEXT : theme::TEXT};
    if (!two_lines) {
        if (painter.text_in(text, title, title_style)) tooltip(ui, response, title);
        return response;
    }
    const float divide = text.center().y + 1;
    const TextStyle subtitle_style{.color = weak, .size = theme::SMALL_TEXT_SIZE};
    // Each line is drawn in a statement of its own. In a single || expression, a cut title would
    // keep the subtitle from being drawn.
    const bool title_cut = painter.text_in({text.left, divide - line_height(title_style), text.right, divide},
                                           title, title_style);
    const bool subtitle_cut =
        painter.text_in({text.left, divide, text.right, divide + line_height(subtitle_style)},
                        options.subtitle, subtitle_style);
    if (title_cut || subtitle_cut)
        tooltip(ui, response, std::string(title).append("\n").append(options.subtitle));
    return response;
}

}  // namespace

Rect virtual_rows(Ui& ui, const RowsOptions& options, FunctionRef<void(std::size_t)> draw_row) {
    const auto top_of = [&](std::size_t index) { return static_cast<float>(index) * options.height; };
    return rows_in_view(ui, options.count, options.reveal, top_of, draw_row);
}

// Takes one more top than there are rows, in rising order: tops of 0, 20 and 50 describe two rows,
// 20 and 30 high, and a total of 50. Without any tops, nothing is allocated.
Rect virtual_rows(Ui& ui, std::span<const float> tops, std::optional<std::size_t> reveal,
                  FunctionRef<void(std::size_t)> draw_row) {
    if (tops.empty()) return {};
    return rows_in_view(
        ui, tops.size() - 1, reveal, [&](std::size_t index) { return tops[index]; }, draw_row);
}

Rect table(Ui& ui, const TableOptions& options, FunctionRef<void(std::size_t, std::size_t)> draw_cell) {
    return column(ui, {.width = FILL, .gap = 0}, [&] {
        // Made inside the column, so that the available width it shares out is the one the table's
        // rows have.
        TableLayout layout(ui, options);
        draw_header(ui, layout, options);
        const auto draw_row = [&](Rect rect, std::size_t row, float band) {
            layout.stripe(rect, row);
            return layout.draw_row(rect, row, band, [&](std::size_t column) { draw_cell(row, column); });
        };
        if (options.row_height > 0) {
            virtual_rows(ui, {options.rows, options.row_height},
                         [&](std::size_t row) { draw_row(ui.available(), row, options.row_height); });
        } else {
            for (std::size_t row = 0; row < options.rows; ++row) {
                const Id id = ui.make_id("table row");
                const Rect room = ui.available();
                // The stripe is painted before the cells tell their height, so it uses the
                // remembered one. The room is allocated afterwards with the new height, so the
                // rows below are placed correctly in the same frame.
                const Rect rect = Rect::at(room.top_left(), {room.width(), ui.context().recall(id).height});
                const float height = draw_row(rect, row, theme::CONTROL_HEIGHT);
                ui.context().remember(id, {0, height});
                ui.allocate({room.width(), height});
            }
        }
        layout.finish();
    });
}

Response list_row(Ui& ui, std::string_view title, const ListRowOptions& options) {
    return draw_list_row(ui, title, options, std::nullopt);
}

Response tree_row(Ui& ui, std::string_view title, bool expanded, const ListRowOptions& options) {
    return draw_list_row(ui, title, options, expanded);
}

}  // namespace brisvane::ui

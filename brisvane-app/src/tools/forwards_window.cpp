#include "tools/forwards_window.hpp"

#include <algorithm>
#include <ranges>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "brisvane/ui/widgets.hpp"
#include "text/common.hpp"
#include "text/errors.hpp"
#include "text/forwards.hpp"

namespace brisvane::app {
namespace {

using ssh::ForwardState;
using ssh::ForwardStatus;

constexpr float DIALOG_WIDTH = 820;
/// A list narrower than this shows each forward's last error under it, not in a column of its own.
constexpr float LEAST_WIDTH_WITH_ERRORS = 720;
/// Of the window's height: what the list takes in a tall window, and the most that it takes in any.
constexpr float LIST_SHARE = 0.3F;
constexpr float MOST_LIST_SHARE = 0.4F;

/// In this order; a narrow list leaves out the last ones.
enum Column : std::uint8_t { Stop, Forward, Listening, State, Connections, LastError };

ui::Rect show_addresses(ui::Ui& ui, const ssh::ForwardLiveStatus& live, const std::string& lines) {
    const ui::Rect addresses = label(ui, lines, {.selectable = true}).rect;
    if (live.beyond_loopback)
        tooltip(ui, warning_label(ui, text::FORWARD_EXPOSED_MARK), text::FORWARD_EXPOSED_WARNING);
    return addresses;
}

std::string_view state_text(ForwardState state) {
    switch (state) {
        case ForwardState::Starting: return text::FORWARD_STARTING;
        case ForwardState::Active: return text::FORWARD_ACTIVE;
        case ForwardState::Failed: return text::FORWARD_FAILED;
        case ForwardState::Stopped: return text::FORWARD_STOPPED;
    }
    std::unreachable();
}

/// The state's text, in the style of the state.
ui::Response show_state(ui::Ui& ui, ForwardState state, std::string_view text) {
    switch (state) {
        case ForwardState::Active: return label(ui, text);
        case ForwardState::Failed: return error_label(ui, text);
        case ForwardState::Starting:
        case ForwardState::Stopped: return weak_label(ui, text);
    }
    std::unreachable();
}

std::string last_error_text(const ForwardStatus& forward) {
    if (forward.start_error) return text::error_text(*forward.start_error);
    std::vector<std::string> lines;
    for (const auto& failure : forward.live.listen_failures)
        lines.push_back(text::error_text(ssh::ForwardStartError{failure}));
    if (forward.live.last_error) lines.push_back(text::error_text(*forward.live.last_error));
    return fmt::format("{}", fmt::join(lines, "\n"));
}

std::string addresses_text(const ssh::ForwardLiveStatus& live) {
    std::string lines;
    for (const ssh::ListenAddress& address : live.listen_addresses) {
        lines += (lines.empty() ? "" : "\n") + text::listen_address_text(address.text, address.on_server);
    }
    return lines;
}

ForwardsWindow::RowTexts row_texts(const ForwardStatus& forward) {
    return {.forward = forward,
            .language = text::ui_language(),
            .definition = describe(forward.spec),
            .error = last_error_text(forward),
            .addresses = addresses_text(forward.live),
            .state = std::string(state_text(forward.state())),
            .connections = text::forward_connections_label(forward.live.open_connections,
                                                           forward.live.total_connections)};
}

/// The widest word of the `part` of the rows' texts and of their column's `title`, or with `whole_lines` the
/// widest line. The title changes with the language, and so with the texts.
float widest(ui::Ui& ui, ForwardsWindow::WidestWord& widest, std::uint64_t revision,
             std::span<const ForwardsWindow::RowTexts> rows, std::string ForwardsWindow::RowTexts::* part,
             std::string_view title, bool whole_lines = false) {
    if (widest.texts_revision == revision && widest.scale == ui.scale()) return widest.width;
    widest = {.texts_revision = revision, .scale = ui.scale(), .width = ui.painter().line_width(title)};
    for (const ForwardsWindow::RowTexts& row : rows)
        for (const auto line : std::views::split(std::string_view(row.*part), '\n'))
            for (const auto word : std::views::split(std::string_view(line), whole_lines ? '\n' : ' '))
                widest.width = std::max(widest.width, ui.painter().line_width(std::string_view(word)));
    return widest.width;
}

/// Its room from the start, so that the form and Start stay where they are as the first forwards come:
/// two whole rows, each with two addresses, or more in a tall window.
float list_height(const ui::Ui& ui) {
    const float row = 2 * line_height(ui::BODY_STYLE) + ui::theme::GAP;
    const float two_rows = 2 * ui::FRAMED_PADDING.height + ui::TABLE_HEADER_HEIGHT + 2 * row;
    const float window = ui.window_rect().height();
    return std::min(MOST_LIST_SHARE * window, std::max(two_rows, LIST_SHARE * window));
}

}  // namespace

std::optional<ForwardsWindow::Action> ForwardsWindow::show(ui::Ui& ui,
                                                           std::span<const ForwardStatus> forwards) {
    std::optional<Action> action;
    const bool dismissed = modal(ui, "brisvane-forwards-dialog", {text::FORWARDS_TITLE, DIALOG_WIDTH}, [&] {
        const ui::ScrollOptions list{.max_height = list_height(ui), .fixed_height = true, .framed = true};
        scroll_area(ui, "brisvane-forwards-list", list, [&] {
            if (forwards.empty()) {
                weak_label(ui, text::NO_FORWARDS);
            } else if (const auto id = show_list(ui, forwards)) {
                action = session::command::RemoveForward{*id};
            }
        });
        section(ui, text::ADD_FORWARD_HEADING);
        // In a window too short for the list's rows and the whole form, the form scrolls, so that the list
        // keeps its rows and Start and Close stay in view, where they are.
        scroll_area(ui, "form",
                    [&] { id_scope(ui, "brisvane-forwards-add", [&] { forward_form(ui, row_); }); });
        const ui::DialogChoice choice =
            dialog_buttons(ui, text::FORWARD_START, text::CLOSE, {.kind = ui::ButtonKind::Primary},
                           [&] { show_forward_problems(ui, row_, {.with_errors = show_problems_}); });
        if (choice == ui::DialogChoice::Main) action = start();
        if (choice == ui::DialogChoice::Cancel) action = Close{};
    });
    return dismissed && !action ? Close{} : action;
}

void ForwardsWindow::update_texts(std::span<const ForwardStatus> forwards) {
    const text::UiLanguage language = text::ui_language();
    const bool changed = texts_.size() != forwards.size();
    bool rebuilt = false;
    const std::size_t listed = texts_.size();
    texts_.resize(std::max(listed, forwards.size()));
    for (std::size_t row = 0; row < forwards.size(); ++row) {
        const ForwardStatus& forward = forwards[row];
        RowTexts& texts = texts_[row];
        if (!changed && texts.language == language && texts.forward == forward) continue;
        // A forward that the user has just started, or that has just failed to start, comes into view;
        // the rows of a window that has just opened stay where they begin. Forwards leave the list and
        // join it at its end, so a forward's texts from before are at its row or after it, not yet built
        // again.
        const auto end = texts_.begin() + static_cast<std::ptrdiff_t>(listed);
        const auto before =
            std::ranges::find(texts_.begin() + static_cast<std::ptrdiff_t>(std::min(row, listed)), end,
                              forward.id, [](const RowTexts& old) { return old.forward.id; });
        const bool added = before == end;
        if (listed > 0 && (added || (forward.start_error && !before->forward.start_error)))
            reveal_.emplace(forward.id);
        texts = row_texts(forward);
        rebuilt = true;
    }
    texts_.resize(forwards.size());
    if (changed || rebuilt) ++texts_revision_;
}

std::optional<std::uint64_t> ForwardsWindow::show_list(ui::Ui& ui, std::span<const ForwardStatus> forwards) {
    update_texts(forwards);
    // The forwards and their errors share what the other columns leave, and wrap between words, so that
    // no address or number breaks. The columns beside the forwards keep their lines and titles whole.
    // Where the list has no room for all that, the width alone decides, whatever the rows hold, so that
    // the columns stay where they are as errors come and go: first the errors go under their forwards,
    // then the counts of connections under their states, and only then do the forwards wrap inside
    // their words.
    constexpr float CELLS = 2 * ui::TABLE_CELL_PADDING;
    const float definitions_width = widest(ui, widths_.definitions, texts_revision_, texts_,
                                           &RowTexts::definition, text::FORWARD_COLUMN_FORWARD);
    const float errors_width = widest(ui, widths_.errors, texts_revision_, texts_, &RowTexts::error,
                                      text::FORWARD_COLUMN_LAST_ERROR);
    const auto whole = [&](WidestWord& cached, std::string RowTexts::* part, std::string_view title) {
        return widest(ui, cached, texts_revision_, texts_, part, title, true) + CELLS;
    };
    const bool exposed = std::ranges::any_of(
        forwards, [](const ForwardStatus& forward) { return forward.live.beyond_loopback; });
    const float states = whole(widths_.states, &RowTexts::state, text::FORWARD_COLUMN_STATE);
    const float connections =
        whole(widths_.connections, &RowTexts::connections, text::FORWARD_COLUMN_CONNECTIONS);
    const float beside = ui.painter().line_width(text::FORWARD_STOP) + CELLS +
                         whole(widths_.addresses, &RowTexts::addresses, text::FORWARD_COLUMN_LISTENING) +
                         (exposed ? ui.painter().line_width(text::FORWARD_EXPOSED_MARK) + ui::theme::GAP : 0);
    const float width = ui.available().width();
    const float forward_least = definitions_width + CELLS;
    const bool errors_under = width < LEAST_WIDTH_WITH_ERRORS ||
                              width < beside + states + connections + forward_least + errors_width + CELLS;
    const bool counts_under = errors_under && width < beside + states + connections + forward_least;
    const float others = beside + (counts_under ? std::max(states, connections) : states + connections);
    const float forwards_room =
        std::max(0.0F, width - others - CELLS - (errors_under ? 0 : errors_width + CELLS));
    const bool any_error =
        std::ranges::any_of(texts_, [](const RowTexts& row) { return !row.error.empty(); });
    ui::TableOptions options{.columns = {{},
                                         {.title = text::FORWARD_COLUMN_FORWARD,
                                          .width = ui::FILL,
                                          .least_width = std::min(definitions_width, forwards_room)},
                                         {text::FORWARD_COLUMN_LISTENING},
                                         {text::FORWARD_COLUMN_STATE}},
                             .rows = forwards.size(),
                             .striped = true};
    if (!counts_under) options.columns.push_back({text::FORWARD_COLUMN_CONNECTIONS});
    // Without an error, the last column is as wide as its title.
    if (!errors_under)
        options.columns.push_back({.title = text::FORWARD_COLUMN_LAST_ERROR,
                                   .width = any_error ? ui::FILL : 0,
                                   .least_width = errors_width});
    std::optional<std::uint64_t> stopped;
    // The top and bottom of the row that comes into view.
    float reveal_top = ui::UNLIMITED;
    float reveal_bottom = 0;
    const auto draw_cell = [&](std::size_t row, std::size_t column) {
        const ForwardStatus& forward = forwards[row];
        const RowTexts& texts = texts_[row];
        switch (static_cast<Column>(column)) {
            case Stop: {
                const ui::Response stop = button(ui, text::FORWARD_STOP, {.compact = true});
                if (stop) stopped = forward.id;
                return stop.rect;
            }
            case Forward:
                return ui::column(ui, {.gap = 2}, [&] {
                    label(ui, texts.definition);
                    if (errors_under && !texts.error.empty())
                        label(ui, texts.error, {.style = ui::ERROR_STYLE, .selectable = true});
                });
            case Listening: return show_addresses(ui, forward.live, texts.addresses);
            case State:
                return ui::column(ui, {.gap = 2}, [&] {
                    show_state(ui, forward.state(), texts.state);
                    if (counts_under) label(ui, texts.connections);
                });
            case Connections: return label(ui, texts.connections).rect;
            case LastError: return label(ui, texts.error, {.selectable = true}).rect;
        }
        std::unreachable();
    };
    table(ui, options, [&](std::size_t row, std::size_t column) {
        const ForwardStatus& forward = forwards[row];
        ui::Rect cell;
        // Named by the forward, so that the next one's Stop, coming up into its place, is another button.
        id_scope(ui, forward.id, [&] { cell = draw_cell(row, column); });
        if (reveal_ && reveal_->id == forward.id) {
            reveal_top = std::min(reveal_top, cell.top);
            reveal_bottom = std::max(reveal_bottom, cell.bottom);
        }
    });
    if (reveal_top < reveal_bottom) {
        const ui::Rect room = ui.available();
        reveal_->once.follow(ui, {room.left, reveal_top, room.right, reveal_bottom});
    }
    return stopped;
}

std::optional<ForwardsWindow::Action> ForwardsWindow::start() {
    show_problems_ = !config::without_warnings(forward_row_issues(row_)).empty();
    if (show_problems_) return std::nullopt;
    return session::command::AddForward{ssh::forward_spec_from_config(forward_from_row(row_))};
}

}  // namespace brisvane::app

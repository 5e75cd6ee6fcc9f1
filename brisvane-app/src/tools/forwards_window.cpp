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
/// Of the window's height, what the list takes at most.
constexpr float LIST_SHARE = 0.3F;

enum Column : std::uint8_t { Stop, Forward, Listening, State, Connections, LastError };

void show_addresses(ui::Ui& ui, const ssh::ForwardLiveStatus& live) {
    std::string lines;
    for (const ssh::ListenAddress& address : live.listen_addresses) {
        lines += (lines.empty() ? "" : "\n") + text::listen_address_text(address.text, address.on_server);
    }
    label(ui, lines, {.selectable = true});
    if (live.beyond_loopback)
        tooltip(ui, warning_label(ui, text::FORWARD_EXPOSED_MARK), text::FORWARD_EXPOSED_WARNING);
}

ui::Response show_state(ui::Ui& ui, ForwardState state) {
    switch (state) {
        case ForwardState::Starting: return weak_label(ui, text::FORWARD_STARTING);
        case ForwardState::Active: return label(ui, text::FORWARD_ACTIVE);
        case ForwardState::Failed: return error_label(ui, text::FORWARD_FAILED);
        case ForwardState::Stopped: return weak_label(ui, text::FORWARD_STOPPED);
    }
    std::unreachable();
}

/// Why it did not start, or else where it could not listen and why its latest connection failed.
std::string last_error_text(const ForwardStatus& forward) {
    if (forward.start_error) return text::error_text(*forward.start_error);
    std::vector<std::string> lines;
    for (const auto& failure : forward.live.listen_failures)
        lines.push_back(text::error_text(ssh::ForwardStartError{failure}));
    if (forward.live.last_error) lines.push_back(text::error_text(*forward.live.last_error));
    return fmt::format("{}", fmt::join(lines, "\n"));
}

/// The widest word of a column's texts, which a narrow column keeps whole, since its lines break between
/// words. It is measured again only when the texts or the scale change.
class WidestWord {
public:
    float of(ui::Ui& ui, std::span<const std::string> texts) {
        if (ui.scale() == scale_ && std::ranges::equal(texts, texts_)) return width_;
        texts_.assign(texts.begin(), texts.end());
        scale_ = ui.scale();
        width_ = 0;
        for (const std::string& text : texts)
            for (const auto word : std::views::split(std::string_view(text), ' '))
                for (const auto line : std::views::split(std::string_view(word), '\n'))
                    width_ = std::max(width_, ui.painter().line_width(std::string_view(line)));
        return width_;
    }

private:
    std::vector<std::string> texts_;
    float scale_ = 0;
    float width_ = 0;
};

/// The id of the forward that the user stopped.
std::optional<std::uint64_t> show_list(ui::Ui& ui, std::span<const ForwardStatus> forwards) {
    std::vector<std::string> definitions;
    std::vector<std::string> errors;
    for (const ForwardStatus& forward : forwards) {
        definitions.push_back(describe(forward.spec));
        errors.push_back(last_error_text(forward));
    }
    // The forwards and their errors share what the other columns leave, and wrap between words, so that
    // no address or number breaks. Without an error to show, its column is as narrow as its title; in a
    // narrow list, each error stands under its forward, where it has that column's room as well.
    const bool any_error =
        std::ranges::any_of(errors, [](const std::string& error) { return !error.empty(); });
    const bool errors_under = any_error && ui.available().width() < LEAST_WIDTH_WITH_ERRORS;
    auto& [definitions_width, errors_width] =
        ui.state<std::pair<WidestWord, WidestWord>>(ui.make_id("words"));
    const ui::TableOptions options{
        .columns = {{},
                    {.title = text::FORWARD_COLUMN_FORWARD,
                     .width = ui::FILL,
                     .least_width = definitions_width.of(ui, definitions)},
                    {text::FORWARD_COLUMN_LISTENING},
                    {text::FORWARD_COLUMN_STATE},
                    {text::FORWARD_COLUMN_CONNECTIONS},
                    {.title = errors_under ? std::string_view() : text::FORWARD_COLUMN_LAST_ERROR.view(),
                     .width = any_error && !errors_under ? ui::FILL : 0,
                     .least_width = errors_width.of(ui, errors)}},
        .rows = forwards.size(),
        .striped = true};
    std::optional<std::uint64_t> stopped;
    table(ui, options, [&](std::size_t row, std::size_t column) {
        const ForwardStatus& forward = forwards[row];
        const ssh::ForwardLiveStatus& live = forward.live;
        switch (static_cast<Column>(column)) {
            case Stop:
                if (button(ui, text::FORWARD_STOP, {.compact = true})) stopped = forward.id;
                break;
            case Forward:
                ui::column(ui, {.gap = 2}, [&] {
                    label(ui, definitions[row]);
                    if (errors_under && !errors[row].empty())
                        label(ui, errors[row], {.style = ui::ERROR_STYLE, .selectable = true});
                });
                break;
            case Listening: show_addresses(ui, live); break;
            case State: show_state(ui, forward.state()); break;
            case Connections:
                label(ui, text::forward_connections_label(live.open_connections, live.total_connections));
                break;
            case LastError:
                if (!errors_under) label(ui, errors[row], {.selectable = true});
                break;
        }
    });
    return stopped;
}

}  // namespace

std::optional<ForwardsWindow::Action> ForwardsWindow::show(ui::Ui& ui,
                                                           std::span<const ForwardStatus> forwards) {
    std::optional<Action> action;
    const bool dismissed = modal(ui, "brisvane-forwards-dialog", {text::FORWARDS_TITLE, DIALOG_WIDTH}, [&] {
        // Its room from the start, so that the form and Start stay where they are as the first forwards
        // come: two whole rows, each with two addresses, or more in a tall window. In a window too short
        // for that, the list takes the room that the form and the buttons leave, and scrolls.
        const float row_height = 2 * line_height(ui::BODY_STYLE) + ui::theme::GAP;
        const float two_rows = ui::theme::ROW_HEIGHT + 2 + 2 * row_height;
        const ui::ScrollOptions list{.max_height = std::max(two_rows, ui.window_rect().height() * LIST_SHARE),
                                     .fixed_height = true,
                                     .framed = true};
        scroll_area(ui, "brisvane-forwards-list", list, [&] {
            if (forwards.empty()) {
                weak_label(ui, text::NO_FORWARDS);
            } else if (const auto id = show_list(ui, forwards)) {
                action = session::command::RemoveForward{*id};
            }
        });
        section(ui, text::ADD_FORWARD_HEADING);
        id_scope(ui, "brisvane-forwards-add", [&] { forward_form(ui, row_); });
        const ui::DialogChoice choice =
            dialog_buttons(ui, text::FORWARD_START, text::CLOSE, {.kind = ui::ButtonKind::Primary},
                           [&] { show_forward_problems(ui, row_, {.with_errors = show_problems_}); });
        if (choice == ui::DialogChoice::Main) action = start();
        if (choice == ui::DialogChoice::Cancel) action = Close{};
    });
    return dismissed && !action ? Close{} : action;
}

std::optional<ForwardsWindow::Action> ForwardsWindow::start() {
    show_problems_ = !config::without_warnings(forward_row_issues(row_)).empty();
    if (show_problems_) return std::nullopt;
    return session::command::AddForward{ssh::forward_spec_from_config(forward_from_row(row_))};
}

}  // namespace brisvane::app

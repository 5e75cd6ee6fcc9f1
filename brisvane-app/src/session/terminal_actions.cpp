/*
 * Collects what one frame of input asks for and later carries out the part that concerns the
 * terminal itself. Bytes and pastes become events for the session, while scrolling, selecting and
 * copying become operations that apply_operations runs in the order they were added.
 */
#include "session/terminal_actions.hpp"

#include "brisvane/base/match.hpp"

namespace brisvane::app {

void TerminalActions::report(std::optional<Bytes> bytes) {
    if (bytes) events.emplace_back(session::command::Input{std::move(*bytes)});
}

void TerminalActions::type(std::optional<Bytes> bytes) {
    if (!bytes || bytes->empty()) return;
    // Queued only after the check for empty input, so a key that sends nothing leaves the
    // scrollback where it is.
    operations.emplace_back(term::ScrollStep::Bottom);
    report(std::move(bytes));
}

void TerminalActions::paste(std::string text) {
    if (text.empty()) return;
    operations.emplace_back(term::ScrollStep::Bottom);
    events.emplace_back(session::command::Paste{std::move(text)});
}

std::optional<std::string> apply_operations(term::Terminal& terminal, std::span<const ViewOp> operations) {
    // Reads the viewport anew for each point, since an earlier scroll in the list may have moved
    // it. Screen row 5 at display offset 10 becomes line -5, which lies in the history.
    const auto point_of = [&](CellHalf half) {
        const term::Viewport viewport = terminal.viewport();
        return term::Point{std::min<int>(half.cell.row, viewport.size.rows - 1) - viewport.display_offset,
                           std::min<int>(half.cell.column, viewport.size.columns - 1)};
    };
    std::optional<std::string> copied;
    for (const ViewOp& operation : operations) {
        match(
            operation, [&](const term::ScrollRequest& request) { terminal.apply_scroll(request); },
            [&](StartSelection start) {
                terminal.start_selection(start.kind, point_of(start.at), start.at.side);
            },
            [&](ExtendSelection extend) { terminal.extend_selection(point_of(extend.to), extend.to.side); },
            [&](ClearSelection) { terminal.clear_selection(); },
            [&](CopySelection) { copied = terminal.selected_text(); });
    }
    return copied;
}

}  // namespace brisvane::app

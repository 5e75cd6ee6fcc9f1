#include "shell/status_marks.hpp"

#include <algorithm>
#include <functional>

#include <fmt/core.h>

#include "brisvane/ui/widgets.hpp"
#include "text/forwards.hpp"
#include "text/menus.hpp"

namespace brisvane::app {

namespace {

/// Between the marks, as the bar lays them out.
constexpr float MARK_GAP = 4;

StatusMark file_mark(std::string_view mark, std::string_view short_mark, std::string_view explanation,
                     const Path& file) {
    return {mark, short_mark, fmt::format("{}\n{}", explanation, display_path(file))};
}

StatusMark forwards_mark(std::span<const ssh::ForwardStatus> forwards) {
    const auto mark = [](std::string_view tooltip, bool warning) {
        return StatusMark{text::FORWARD_MARK, text::FORWARD_MARK_SHORT, std::string(tooltip), warning,
                          MenuAction::PortForwards};
    };
    const auto failed = [](const ssh::ForwardStatus& forward) { return forward.start_error.has_value(); };
    const auto open = [](const ssh::ForwardStatus& forward) { return forward.live.beyond_loopback; };
    if (std::ranges::any_of(forwards, failed)) return mark(text::FORWARD_FAILED_TOOLTIP, true);
    if (std::ranges::any_of(forwards, open)) return mark(text::FORWARD_EXPOSED_WARNING, true);
    return mark(text::FORWARDS_RUNNING_TOOLTIP, false);
}

}  // namespace

std::vector<StatusMark> status_marks(const SessionSummary& session,
                                     std::span<const ssh::ForwardStatus> forwards,
                                     std::span<const session::TransferEntry> transfers) {
    std::vector<StatusMark> marks;
    if (session.weakness == ConnectionWeakness::NotEncrypted) {
        marks.push_back({text::NOT_ENCRYPTED_MARK, text::WEAKNESS_MARK_SHORT, text::NOT_ENCRYPTED_WARNING,
                         true, MenuAction::ConnectionDetails});
    }
    if (session.weakness == ConnectionWeakness::NotPostQuantum) {
        marks.push_back({text::NOT_POST_QUANTUM_MARK, text::WEAKNESS_MARK_SHORT,
                         text::NOT_POST_QUANTUM_WARNING, true, MenuAction::ConnectionDetails});
    }
    if (session.log_path)
        marks.push_back(
            file_mark(text::LOG_MARK, text::LOG_MARK_SHORT, text::LOG_MARK_TOOLTIP, *session.log_path));
    if (session.recording_path) {
        marks.push_back(file_mark(text::RECORDING_MARK, text::RECORDING_MARK_SHORT,
                                  text::RECORDING_MARK_TOOLTIP, *session.recording_path));
    }
    if (!session.ended && !forwards.empty()) marks.push_back(forwards_mark(forwards));

    const auto unfinished = static_cast<std::size_t>(
        std::ranges::count_if(transfers, std::not_fn(&session::TransferEntry::is_finished)));
    if (unfinished > 0) {
        marks.push_back({text::TRANSFER_MARK, text::TRANSFER_MARK_SHORT,
                         text::unfinished_transfers_text(unfinished), false, MenuAction::RevealTransfers});
    }
    return marks;
}

std::optional<MenuAction> show_status_marks(ui::Ui& ui, std::span<const StatusMark> marks) {
    // The security marks are shortened first, then the others, so that all keep to the bar's one line.
    const ui::Painter painter = ui.painter();
    const auto width_of = [&](const StatusMark& mark, std::string_view shown) {
        return painter.line_width(shown) + (mark.on_click ? 2 * ui::theme::GAP : 0) + MARK_GAP;
    };
    const auto fits = [&](auto&& shown) {
        float width = 0;
        for (const StatusMark& mark : marks) width += width_of(mark, shown(mark));
        return width <= ui.available().width();
    };
    const auto full = [](const StatusMark& mark) { return mark.text; };
    const auto security_short = [](const StatusMark& mark) {
        return mark.on_click == MenuAction::ConnectionDetails ? mark.short_text : mark.text;
    };
    const auto all_short = [](const StatusMark& mark) { return mark.short_text; };
    const int level = fits(full) ? 0 : fits(security_short) ? 1 : 2;

    std::optional<MenuAction> clicked;
    for (const StatusMark& mark : marks) {
        const std::string_view shown = level == 0   ? full(mark)
                                       : level == 1 ? security_short(mark)
                                                    : all_short(mark);
        const ui::Color color = mark.warning ? ui::theme::WARNING_TEXT : ui::theme::STRONG_TEXT;
        if (!mark.on_click) {
            tooltip(ui, label(ui, shown, {.style = {.color = color}, .elide = true}), mark.tooltip);
        } else if (button(ui, shown,
                          {.kind = ui::ButtonKind::Flat,
                           .compact = true,
                           .text_color = color,
                           .tooltip = mark.tooltip})) {
            clicked = mark.on_click;
        }
    }
    return clicked;
}

}  // namespace brisvane::app

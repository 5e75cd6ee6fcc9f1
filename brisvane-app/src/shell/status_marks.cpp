#include "shell/status_marks.hpp"

#include <algorithm>
#include <functional>

#include <fmt/core.h>

#include "brisvane/ui/widgets.hpp"
#include "text/forwards.hpp"
#include "text/menus.hpp"

namespace brisvane::app {

namespace {

StatusMark file_mark(std::string_view mark, std::string_view explanation, const Path& file) {
    return {mark, fmt::format("{}\n{}", explanation, display_path(file))};
}

StatusMark forwards_mark(std::span<const ssh::ForwardStatus> forwards) {
    const auto mark = [](std::string_view tooltip, bool warning) {
        return StatusMark{text::FORWARD_MARK, std::string(tooltip), warning, MenuAction::PortForwards};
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
        marks.push_back(
            {text::NOT_ENCRYPTED_MARK, text::NOT_ENCRYPTED_WARNING, true, MenuAction::ConnectionDetails});
    }
    if (session.weakness == ConnectionWeakness::NotPostQuantum) {
        marks.push_back({text::NOT_POST_QUANTUM_MARK, text::NOT_POST_QUANTUM_WARNING, true,
                         MenuAction::ConnectionDetails});
    }
    if (session.log_path)
        marks.push_back(file_mark(text::LOG_MARK, text::LOG_MARK_TOOLTIP, *session.log_path));
    if (session.recording_path) {
        marks.push_back(
            file_mark(text::RECORDING_MARK, text::RECORDING_MARK_TOOLTIP, *session.recording_path));
    }
    if (!session.ended && !forwards.empty()) marks.push_back(forwards_mark(forwards));

    const auto unfinished = static_cast<std::size_t>(
        std::ranges::count_if(transfers, std::not_fn(&session::TransferEntry::is_finished)));
    if (unfinished > 0) {
        marks.push_back({text::TRANSFER_MARK, text::unfinished_transfers_text(unfinished), false,
                         MenuAction::RevealTransfers});
    }
    return marks;
}

std::optional<MenuAction> show_status_marks(ui::Ui& ui, std::span<const StatusMark> marks) {
    std::optional<MenuAction> clicked;
    for (const StatusMark& mark : marks) {
        const ui::Color color = mark.warning ? ui::theme::WARNING_TEXT : ui::theme::STRONG_TEXT;
        if (!mark.on_click) {
            tooltip(ui, label(ui, mark.text, {.style = {.color = color}}), mark.tooltip);
        } else if (button(ui, mark.text,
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

#include "session/transfer_card.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "brisvane/base/match.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/ui/widgets.hpp"
#include "session/transfer_notices.hpp"
#include "text/common.hpp"
#include "text/errors.hpp"
#include "text/transfers.hpp"

namespace brisvane::app {
namespace {

using session::TransferEntry;

constexpr std::size_t MAX_PROBLEMS_IN_TOOLTIP = 20;
constexpr float OVERWRITE_DIALOG_WIDTH = 620;
constexpr ui::RowOptions CARD_ROW{.height = ui::theme::SMALL_CONTROL_HEIGHT};

float progress_fraction(const ssh::TransferStatus& status) {
    if (status.bytes_total == 0) return status.phase == ssh::TransferPhase::Finished ? 1 : 0;
    return static_cast<float>(
        std::min(1.0, static_cast<double>(status.bytes_done) / static_cast<double>(status.bytes_total)));
}

std::string problem_lines(const ssh::TransferReport& report, std::uint64_t total) {
    std::vector<std::string> lines;
    for (const auto& problem :
         std::span(report.problems).first(std::min(report.problems.size(), MAX_PROBLEMS_IN_TOOLTIP))) {
        lines.push_back(text::colon_joined(problem.name, text::error_text(problem.reason)));
    }
    if (lines.size() < total) lines.push_back(text::more_items_text(total - lines.size()));
    return fmt::to_string(fmt::join(lines, "\n"));
}

void show_outcome(ui::Ui& ui, const ssh::TransferReport& report) {
    const std::uint64_t skipped = report.problems.size() + report.problems_not_kept;
    if (skipped == 0) {
        label(ui, text::TRANSFER_DONE);
    } else if (const auto mark = warning_label(ui, text::done_with_skips_label(skipped)); mark.hovered) {
        tooltip(ui, mark, problem_lines(report, skipped));
    }
}

void show_state(ui::Ui& ui, const TransferEntry& entry) {
    match(
        entry.state, [&](TransferEntry::Waiting) { weak_label(ui, text::TRANSFER_WAITING); },
        [&](TransferEntry::Running) {
            label(ui, entry.status.phase == ssh::TransferPhase::Scanning ? text::TRANSFER_SCANNING
                                                                         : text::TRANSFER_COPYING);
        },
        [&](const TransferEntry::Done& done) { show_outcome(ui, *done.report); },
        [&](const session::TransferFailure& failure) {
            tooltip(ui, error_label(ui, text::TRANSFER_FAILED), text::error_text(failure));
        },
        [&](TransferEntry::Cancelled) { weak_label(ui, text::TRANSFER_CANCELLED); });
}

}  // namespace

bool notice_heading(ui::Ui& ui, ui::Content start) {
    bool closed = false;
    split_row(ui, {.height = ui::theme::SMALL_CONTROL_HEIGHT, .end_beside = true}, start,
              [&] { closed = icon_button(ui, ui::Icon::Close, text::CLOSE_NOTICE).clicked; });
    return closed;
}

TransferCardAction transfer_card(ui::Ui& ui, const TransferEntry& entry) {
    auto action = TransferCardAction::None;
    const bool closed = notice_heading(ui, [&] {
        weak_label(ui, std::holds_alternative<session::Upload>(entry.request) ? text::TRANSFER_UPLOAD
                                                                              : text::TRANSFER_DOWNLOAD);
        elided_label(ui, transfer_name(entry.request), ui::STRONG_STYLE);
    });
    if (closed) action = TransferCardAction::Dismiss;

    const ssh::TransferStatus& status = entry.status;
    const ui::Response bar =
        progress_bar(ui, progress_fraction(status),
                     text::transfer_progress_label(format_byte_size(status.bytes_done),
                                                   format_byte_size(status.bytes_total), status.files_done,
                                                   status.files_total));
    if (!entry.is_finished()) tooltip(ui, bar, status.current_name);

    split_row(
        ui, CARD_ROW, [&] { show_state(ui, entry); },
        [&] {
            if (!entry.is_finished() && button(ui, text::TRANSFER_CANCEL, {.compact = true}))
                action = TransferCardAction::Cancel;
        });
    return action;
}

std::optional<ssh::ReplaceAnswer> overwrite_prompt(ui::Ui& ui, std::string_view name) {
    using enum ssh::ReplaceAnswer;
    const std::pair<std::string_view, ssh::ReplaceAnswer> choices[] = {
        {text::REPLACE, Replace},        {text::SKIP, Skip},
        {text::REPLACE_ALL, ReplaceAll}, {text::SKIP_ALL, SkipAll},
        {text::CANCEL_TRANSFER, Cancel},
    };
    std::optional<ssh::ReplaceAnswer> answer;
    const bool dismissed =
        modal(ui, "brisvane-overwrite", {text::REPLACE_FILE_TITLE, OVERWRITE_DIALOG_WIDTH}, [&] {
            scroll_area(ui, "question", [&] { label(ui, text::replace_question_text(name)); });
            button_row(ui, [&] {
                for (const auto& [caption, choice] : choices) {
                    if (button(ui, caption)) answer = choice;
                }
            });
        });
    return dismissed && !answer ? Cancel : answer;
}

}  // namespace brisvane::app

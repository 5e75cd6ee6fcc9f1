/*
 * Carries out a finished transfer plan, one entry after another, and keeps the published status in
 * step with it. `carry_out` hands each entry to the folder or file step of its direction, and
 * `record_outcome` books what became of a file in both the report and the status. The other
 * functions serve those steps; they share the `Job`, whose replace policy can change during the
 * run.
 */
#include "sftp/job.hpp"

namespace brisvane::ssh::sftp {
namespace {

/// `not_copied` is the part of the file's planned size that will never be transferred.
void count_finished_file(Job& job, std::uint64_t not_copied) {
    job.status.update([not_copied](TransferStatus& status) {
        ++status.files_done;
        // Lowering the total lets `bytes_done` still reach it: a skipped file of 300 bytes turns
        // 1000 into 700. The minimum keeps the unsigned value from wrapping below 0.
        status.bytes_total -= std::min(status.bytes_total, not_copied);
    });
}

void record_outcome(Job& job, TransferReport& report, const PlanEntry& file, FileOutcome outcome) {
    // A file of unknown size counts as 0, so there is nothing to take back for it later.
    const std::uint64_t planned = file.size.value_or(0);
    if (auto* skipped = std::get_if<SkippedEntry>(&outcome)) {
        record_transfer_problem(report, std::move(*skipped));
        count_finished_file(job, planned);
        return;
    }
    const std::uint64_t copied = std::get<std::uint64_t>(outcome);
    ++report.files_copied;
    report.bytes_copied = saturating_add(report.bytes_copied, copied);
    // With 100 bytes planned, 80 copied take 20 off the total, and 120 copied take nothing off.
    count_finished_file(job, planned - std::min(planned, copied));
}

}  // namespace

SftpResult<std::optional<platform::FileKind>> local_kind(const Path& path) {
    const auto found = platform::link_metadata(path);
    if (found) return found->kind;
    // Only a missing path counts as empty. Any other failure is passed on, or a caller could take
    // a path that it cannot look at for a free one.
    if (found.error().kind == IoErrorKind::NotFound) return std::nullopt;
    return fail(local_io_error_for_name(path, found.error()));
}

SftpResult<void> check_not_cancelled(const CancelSignal& cancel) {
    if (cancel.is_raised()) return fail(SftpError::Cancelled{});
    return {};
}

void add_transferred_bytes(Job& job, std::uint64_t count) {
    job.status.update(
        [count](TransferStatus& status) { status.bytes_done = saturating_add(status.bytes_done, count); });
}

Task<SftpResult<bool>> ask_replace_for_transfer(Job& job, std::string name) {
    // A reference, so that `ReplaceAll` or `SkipAll` holds for the files that follow.
    ReplacePolicy& policy = job.replace;
    if (policy.mode != ReplaceMode::Ask) co_return policy.mode == ReplaceMode::ReplaceAll;

    const auto answer = co_await unless(job.cancel.raised(), policy.ask_replace(std::move(name)));
    // There is no answer if the cancel signal came first, which then ends the transfer just as a
    // `Cancel` from the user does.
    switch (answer.value_or(ReplaceAnswer::Cancel)) {
        case ReplaceAnswer::Replace: co_return true;
        case ReplaceAnswer::Skip: co_return false;
        case ReplaceAnswer::ReplaceAll: policy.mode = ReplaceMode::ReplaceAll; co_return true;
        case ReplaceAnswer::SkipAll: policy.mode = ReplaceMode::SkipAll; co_return false;
        case ReplaceAnswer::Cancel: break;
    }
    co_return fail(SftpError::Cancelled{});
}

Task<SftpResult<TransferReport>> carry_out(Job& job, const TransferPlan& plan, CopySteps steps) {
    job.status.update([&plan](TransferStatus& status) {
        status.phase = TransferPhase::Copying;
        status.files_total = plan.files();
        status.bytes_total = plan.bytes();
    });

    // Starts from the plan's own report, so what the planning recorded there is kept.
    TransferReport report = plan.report();
    for (const PlanEntry& entry : plan.entries()) {
        // A failure here or in a step returns at once: no report is given, and the phase stays at
        // `Copying`.
        BRISVANE_CO_TRY(check_not_cancelled(job.cancel));
        if (entry.kind == RemoteKind::Directory) {
            BRISVANE_CO_TRY(co_await steps.ensure_folder(job, entry));
            continue;
        }
        job.status.update([&entry](TransferStatus& status) {
            status.current_name = escape_remote_name(entry.remote_path);
        });
        FileOutcome outcome = BRISVANE_CO_TRY(co_await steps.copy_file(job, entry));
        // A skipped file is an outcome and no error, so the loop goes on to the next entry.
        record_outcome(job, report, entry, std::move(outcome));
    }

    job.status.update([](TransferStatus& status) {
        status.phase = TransferPhase::Finished;
        status.current_name.clear();
    });
    co_return report;
}

}  // namespace brisvane::ssh::sftp

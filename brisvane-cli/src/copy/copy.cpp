/*
 * Copies files and folders over SFTP for one command and turns the outcome into an exit status.
 * After the login, a detached task turns interrupts into a cancel signal while Copy works through
 * the sources in order. Each transfer races against a progress display that never finishes, and
 * calls back to ask before it replaces a file. Copy carries the replace mode and the completeness
 * of the result from one source to the next. An error ends the command at that source, while
 * skipped entries are reported and the copying goes on.
 */
#include "copy/copy.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include <fmt/core.h>

#include "brisvane/base/async/blocking.hpp"
#include "brisvane/base/async/strand.hpp"
#include "brisvane/base/async/time.hpp"
#include "brisvane/base/scope_exit.hpp"
#include "brisvane/platform/console_events.hpp"
#include "brisvane/platform/file_system.hpp"
#include "brisvane/ssh/sftp/open.hpp"
#include "brisvane/ssh/sftp/transfer.hpp"
#include "copy/progress_line.hpp"
#include "login.hpp"
#include "messages.hpp"
#include "terminal/prompt.hpp"

namespace brisvane::cli {
namespace {

using ssh::ReplaceAnswer;
using ssh::SftpError;
using ssh::SftpResult;
using ssh::TransferReport;
using ssh::TransferStatus;

constexpr std::chrono::milliseconds PROGRESS_INTERVAL{200};

ReplaceAnswer ask_replace_file(const std::string& name) {
    const std::string question = name + " exists. Replace it? [y]es, [n]o, [a]ll, none, [c]ancel: ";
    for (;;) {
        // No answer counts as cancel, so a closed console ends the loop instead of being asked
        // again and again.
        const std::string answer = read_console_choice(question).value_or("cancel");
        if (answer == "y" || answer == "yes") return ReplaceAnswer::Replace;
        if (answer == "n" || answer == "no") return ReplaceAnswer::Skip;
        if (answer == "a" || answer == "all") return ReplaceAnswer::ReplaceAll;
        // This answer has no short form, because n already means no.
        if (answer == "none") return ReplaceAnswer::SkipAll;
        if (answer == "c" || answer == "cancel") return ReplaceAnswer::Cancel;
        (void)show_console_message("Please answer y, n, a, none or c.\n");
    }
}

void report_skipped_entries(const TransferReport& report) {
    for (const ssh::SkippedEntry& entry : report.problems) {
        print_message(fmt::format("skipped {}: {}", entry.name, describe(entry.reason)));
    }
    // The report lists only some of the problems when there are many; the rest are known by number
    // alone.
    if (report.problems_not_kept > 0) {
        print_message(fmt::format("and {} more entries skipped", report.problems_not_kept));
    }
}

/// Whether nothing was left out but links and special files among the sources. A link or special file at the
/// target has the same reason, but keeps one of the planned files from being copied.
bool is_complete(const TransferReport& report, const TransferStatus& status) {
    const auto is_no_file = [](const ssh::SkippedEntry& entry) {
        return entry.reason == ssh::SkipReason(ssh::SkipCause::SymbolicLink) ||
               entry.reason == ssh::SkipReason(ssh::SkipCause::NotRegular);
    };
    // With 5 files planned, 5 copied and a link skipped among the sources, this holds. If a link
    // at the target blocks one file, only 4 are copied and the first test fails. Problems that
    // were not kept have no known cause, so a single one counts as incomplete.
    return report.files_copied == status.files_total && report.problems_not_kept == 0 &&
           std::ranges::all_of(report.problems, is_no_file);
}

SftpResult<Path> local_path_in(const Path& folder, const std::string& source) {
    const std::string_view name = ssh::remote_file_name(source);
    // A source such as ".." has no name to give the copy inside the folder, and joining it would
    // lead out of the folder.
    if (name.empty() || name == "." || name == "..") {
        return fail(SftpError::BadName{
            source.empty() ? "the directory the server starts in" : ssh::escape_remote_name(source),
            ssh::NameReason::NoOwnName});
    }
    return ssh::download_target(source, folder);
}

/// All the sources of one command, one after the other.
class Copy {
public:
    // The replace mode is worked out from args_, as the parameter has been moved from by then.
    // This needs args_ to stay declared before replace_mode_.
    Copy(CopyArgs args, ssh::SftpHandle sftp, ssh::CancelSignal cancel)
        : args_(std::move(args)),
          sftp_(std::move(sftp)),
          cancel_(std::move(cancel)),
          replace_mode_(first_replace_mode(args_)) {}

    Task<ExitStatus> run() {
        const auto copied = co_await (args_.direction == CopyDirection::Upload ? upload() : download());
        if (!copied) print_message(describe(copied.error()));
        // Success needs both: no error stopped the run, and no source was left incomplete.
        co_return copied&& complete_ ? STATUS_SUCCESS : STATUS_FAILURE;
    }

private:
    Task<SftpResult<void>> download() {
        const Path target = path_from_utf8(args_.target);
        const auto found = co_await run_blocking([target] { return platform::metadata(target); });
        // A target whose metadata can't be read counts as no folder. A single source is then
        // copied to that very path.
        const bool into_folder = found && found->kind == platform::FileKind::Folder;
        // Several sources need a folder to go into, as they would otherwise all be written to the
        // same path.
        if (args_.sources.size() > 1 && !into_folder) {
            co_return fail(SftpError::NotADirectory{ssh::escape_local_path(target)});
        }
        for (const std::string& source : args_.sources) {
            // The local name comes from the source as typed, before an empty one is resolved. An
            // empty source is thus refused for a target folder, but otherwise stands for the
            // directory the server starts in.
            const Path local = BRISVANE_CO_TRY(into_folder ? local_path_in(target, source) : target);
            const std::string remote = BRISVANE_CO_TRY(co_await or_start_folder(source));
            BRISVANE_CO_TRY(co_await transfer(ssh::download_tree, remote, local));
        }
        co_return {};
    }

    Task<SftpResult<void>> upload() {
        const std::string target = BRISVANE_CO_TRY(co_await or_start_folder(args_.target));
        const auto found = co_await ssh::run_cancellable(cancel_, ssh::stat_remote(sftp_, target));
        // A missing target is fine, since the upload may create it. Another error leaves open
        // whether it is a directory, so the command ends before anything is sent.
        if (!found && !found.error().is_not_found()) co_return fail(found.error());
        const bool into_folder = found && found->kind == ssh::RemoteKind::Directory;
        if (args_.sources.size() > 1 && !into_folder) {
            co_return fail(SftpError::NotADirectory{ssh::escape_remote_name(target)});
        }
        for (const std::string& source : args_.sources) {
            const Path local = path_from_utf8(source);
            const std::string remote =
                BRISVANE_CO_TRY(into_folder ? ssh::upload_target(local, target) : target);
            BRISVANE_CO_TRY(co_await transfer(ssh::upload_tree, local, remote));
        }
        co_return {};
    }

    Task<SftpResult<std::string>> or_start_folder(std::string remote_path) {
        if (!remote_path.empty()) co_return remote_path;
        // An empty path means the directory where the session starts, which the server names when
        // asked to resolve ".".
        co_return co_await ssh::run_cancellable(cancel_, ssh::sftp_realpath_step(sftp_, "."));
    }

    template <class CopyTree, class Source, class Target>
    Task<SftpResult<void>> transfer(CopyTree copy_tree, Source source, Target target) {
        Watch<TransferStatus> status;
        // Taken before the Watch moves into the copy, the watcher can still give the final status
        // after the copy has ended.
        const Watcher<TransferStatus> watcher = status.watch();
        // The progress branch never finishes, so the race ends with the copy and its result is
        // always the first alternative.
        auto outcome = co_await race(copy_tree(sftp_, source, target, options(), std::move(status), cancel_),
                                     show_progress(watcher));
        // The line goes before anything else is printed, so that errors and skipped entries don't
        // run into it.
        progress_.erase();
        const TransferReport report = BRISVANE_CO_TRY(std::get<0>(std::move(outcome)));
        report_skipped_entries(report);
        // Once false, this stays false: a later source that copies fully can't hide an earlier one
        // that did not.
        complete_ = complete_ && is_complete(report, watcher.get());
        co_return {};
    }

    ssh::TransferOptions options() {
        // Built anew for each source, so an earlier "all" or "none" reaches the next transfer. The
        // callback holds this, so the Copy must stay in place while a transfer runs.
        return {.replace = {replace_mode_, [this](std::string name) { return ask_replace(std::move(name)); }},
                .recursive = args_.recursive};
    }

    static ssh::ReplaceMode first_replace_mode(const CopyArgs& args) {
        if (args.force) return ssh::ReplaceMode::ReplaceAll;
        // With nobody there to ask, existing files are kept unless force was given.
        return is_interactive() ? ssh::ReplaceMode::Ask : ssh::ReplaceMode::SkipAll;
    }

    /// "all" and "none" hold for every source of the command, not only for the one being copied.
    Task<ReplaceAnswer> ask_replace(std::string name) {
        // Set before the line is erased, so that show_progress does not draw over the open
        // question. The guard clears it even if the task is cancelled while it waits for the
        // answer.
        replace_question_open_ = true;
        const ScopeExit close_question([this] { replace_question_open_ = false; });
        progress_.erase();
        const ReplaceAnswer answer = co_await run_blocking([name] { return ask_replace_file(name); });
        if (answer == ReplaceAnswer::ReplaceAll) replace_mode_ = ssh::ReplaceMode::ReplaceAll;
        if (answer == ReplaceAnswer::SkipAll) replace_mode_ = ssh::ReplaceMode::SkipAll;
        co_return answer;
    }

    /// Never finishes; the line is erased once the transfer is over.
    Task<> show_progress(Watcher<TransferStatus> watcher) {
        const bool is_seen = platform::is_terminal(platform::StandardStream::Error);
        while (is_seen && co_await watcher.changed()) {
            const TransferStatus status = watcher.get();
            // While a tree's folders are made, no file is being copied yet.
            const bool copies_file =
                status.phase == ssh::TransferPhase::Copying && !status.current_name.empty();
            // Skipping takes no pause, so the line returns with the first change after the
            // question is closed.
            if (replace_question_open_ || !copies_file) continue;
            progress_.show(format_progress_line(status));
            // Changes during the pause are shown together by the next one, so the line is drawn at
            // most five times a second.
            co_await sleep_for(PROGRESS_INTERVAL);
        }
        // Reached when standard error is no terminal or the status has ended. Returning here would
        // win the race in transfer and cancel the copy.
        co_await never();
    }

    CopyArgs args_;
    ssh::SftpHandle sftp_;
    ssh::CancelSignal cancel_;
    ssh::ReplaceMode replace_mode_;
    ProgressLine progress_;
    bool complete_ = true;
    bool replace_question_open_ = false;
};

/// The first Ctrl+C, SIGTERM or SIGHUP lets the transfer clear away what is unfinished. A second Ctrl+C or
/// SIGTERM waits for nothing; further hang-ups are the same closed terminal telling again.
Task<> watch_copy_interrupts(Receiver<platform::Interrupt> interrupts, ssh::CancelSignal cancel) {
    using enum platform::Interrupt::Cause;
    const auto first = co_await interrupts.receive();
    // The channel closed without an interrupt, so there is nothing to cancel.
    if (!first) co_return;
    if (first->cause == CtrlC) clear_interrupt_echo();
    // The Copy holds the same signal, so this reaches the running transfer as well as the single
    // remote calls between transfers.
    cancel.raise();
    while (const auto next = co_await interrupts.receive()) {
        if (next->cause == HangUp) continue;
        if (next->cause == CtrlC) clear_interrupt_echo();
        platform::exit_at_once(STATUS_NO_CONNECTION);
    }
}

Task<ExitStatus> copy_files_over_sftp(CopyArgs args, ssh::SshConnection connection) {
    const auto sftp = co_await ssh::open_sftp_session(connection);
    if (!sftp) {
        print_message(describe(sftp.error()));
        co_return STATUS_NO_CONNECTION;
    }
    const ssh::CancelSignal cancel;
    // The copy goes ahead even if interrupts can't be listened for; the cancel signal is then
    // never raised.
    if (auto interrupts = platform::listen_for_interrupts()) {
        // It outlives the copy, so that Ctrl+C keeps its meaning during the goodbye.
        spawn(watch_copy_interrupts(std::move(*interrupts), cancel)).detach();
    }
    Copy copy(std::move(args), *sftp, cancel);
    const ExitStatus status = co_await copy.run();
    // The session settles before the caller disconnects, whether the copy succeeded or not.
    co_await sftp->settled();
    co_return status;
}

}  // namespace

Task<ExitStatus> run_copy(CopyArgs args) {
    // The login reads the destination before args is moved into the copy below.
    const std::optional<ssh::SshConnection> connection = co_await log_in(args.destination);
    if (!connection) co_return STATUS_NO_CONNECTION;
    const ExitStatus status = co_await copy_files_over_sftp(std::move(args), *connection);
    // Reached after every outcome of the copy, even when no SFTP session could be opened, and the
    // status is settled before it.
    co_await connection->disconnect();
    co_return status;
}

}  // namespace brisvane::cli

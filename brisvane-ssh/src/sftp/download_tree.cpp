/*
 * Downloads a remote file or folder in two stages. `plan_download` first walks the source, one
 * listing at a time, and collects entries and refused names in a `TransferPlan`; `carry_out` then
 * works through that plan with `ensure_local_folder` and `download_file`. A walk that fails or is
 * cancelled therefore ends before any copy step has run. `download_target` separately works out
 * the local path for a source from its last name.
 */
#include <unordered_set>

#include "brisvane/base/async/blocking.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/platform/file_system.hpp"
#include "sftp/job.hpp"

namespace brisvane::ssh {
namespace {

using namespace sftp;

/// Why a name from the server cannot be used. `taken` holds the folder's accepted names in lower case.
std::optional<SkipReason> refuse_name(std::string_view name, std::unordered_set<std::string>& taken) {
    if (const auto checked = check_local_name(name); !checked) return checked.error();
    // The insertion is both the test and the record. If a listing holds `README` and then
    // `readme`, the first is kept and the second refused, since the two would be one file on a
    // local disk that ignores case.
    if (!taken.insert(to_lower(name)).second) return SkipCause::CaseClash;
    return std::nullopt;
}

SftpResult<void> plan_listing(TransferPlan& plan, const WalkFolder& folder, const RemoteListing& listing) {
    // Names need to differ only within one folder, so each listing starts with an empty set.
    std::unordered_set<std::string> taken;
    for (const RemoteEntry& entry : listing.entries) {
        std::string remote = join_remote_path(folder.remote_path, entry.name);
        // A refused name becomes a problem in the report and the walk goes on. A refused folder is
        // not added to the plan, so nothing below it is listed on its account.
        if (const std::optional<SkipReason> refusal = refuse_name(entry.name, taken)) {
            BRISVANE_TRY(plan.add_walk_problem(escape_remote_name(remote), *refusal));
            continue;
        }
        Path local = folder.local_path / path_from_utf8(entry.name);
        BRISVANE_TRY(
            plan.add_walk_entry({entry.kind, std::move(local), std::move(remote), entry.size}, folder.depth));
    }
    return {};
}

Task<SftpResult<TransferPlan>> plan_download(SftpHandle sftp, std::string source, Path target,
                                             const TransferOptions& options) {
    // `options` is borrowed for the whole walk, so the caller must keep it alive and unchanged
    // until this task is done.
    TransferPlan plan(Direction::Download, options);
    const RemoteEntry found = BRISVANE_CO_TRY(co_await stat_remote(sftp, source));
    BRISVANE_CO_TRY(plan.add_walk_entry({found.kind, std::move(target), std::move(source), found.size}, 0));

    const std::uint64_t max_entries = options.max_entries_per_folder;
    while (const std::optional<WalkFolder> folder = plan.next_folder()) {
        const RemoteListing listing = BRISVANE_CO_TRY(co_await list_remote_directory(
            sftp, folder->remote_path, max_entries, options.max_listing_name_bytes));
        // A listing that was cut off fails the whole plan, so that a folder copied in part cannot
        // pass for a complete one.
        if (listing.truncated) {
            co_return fail(SftpError::TooManyEntries{escape_remote_name(listing.path), max_entries});
        }
        BRISVANE_CO_TRY(plan_listing(plan, *folder, listing));
    }
    co_return plan;
}

Task<SftpResult<void>> ensure_local_folder(Job& /*job*/, const PlanEntry& folder) {
    const Path& path = folder.local_path;
    // The lambda copies the path, as it runs on another thread. A link to a folder counts as a
    // link here, so it fails as `NotADirectory`, while a real folder is kept and filled.
    const auto existing = BRISVANE_CO_TRY(co_await run_blocking([path] { return local_kind(path); }));
    if (existing == platform::FileKind::Folder) co_return {};
    if (existing) co_return fail(SftpError::NotADirectory{escape_local_path(path)});
    co_return at_local_path(path, co_await run_blocking([path] { return platform::create_folder(path); }));
}

}  // namespace

Task<SftpResult<TransferReport>> download_tree(SftpHandle sftp, std::string source, Path target,
                                               TransferOptions options, Watch<TransferStatus> status,
                                               CancelSignal cancel) {
    const TransferPlan plan = BRISVANE_CO_TRY(
        co_await run_cancellable(cancel, plan_download(sftp, std::move(source), std::move(target), options)));
    // `replace` may be moved out only now that `plan_download`, which borrowed `options`, has
    // finished.
    Job job{std::move(sftp), std::move(options.replace), std::move(status), cancel};
    co_return co_await carry_out(job, plan, {ensure_local_folder, download_file});
}

SftpResult<Path> download_target(std::string_view source, const Path& local_folder) {
    const auto name = check_local_name(remote_file_name(source));
    if (name) return local_folder / path_from_utf8(*name);
    const bool has_none = name.error() == LocalNameProblem::Empty;
    return fail(SftpError::BadName{escape_remote_name(source),
                                   has_none ? NameReason::NoFileName : NameReason::NotLocalName});
}

}  // namespace brisvane::ssh

/*
 * Uploads a file or folder in two phases. `plan_upload` first walks the local source into a
 * `TransferPlan`, listing one folder at a time as the plan hands it out, and each listing adds
 * entries that may be folders still to be listed. `carry_out` then works through the finished plan
 * with one callback for folders and one for files. The walk never uses the SFTP handle, so a local
 * error that ends it leaves the server untouched.
 */
#include <algorithm>

#include "brisvane/base/async/blocking.hpp"
#include "brisvane/platform/file_system.hpp"
#include "sftp/job.hpp"
#include "sftp/requests.hpp"

namespace brisvane::ssh {
namespace {

using namespace sftp;

SftpResult<void> plan_local_path(TransferPlan& plan, Path local, std::string remote, unsigned parent_depth) {
    const platform::Metadata found = BRISVANE_TRY(at_local_path(local, platform::link_metadata(local)));
    return plan.add_walk_entry({kind_of(found.kind), std::move(local), std::move(remote), found.size},
                               parent_depth);
}

SftpResult<void> plan_local_folder(TransferPlan& plan, const WalkFolder& folder, std::uint64_t max_entries) {
    const Path& path = folder.local_path;
    // One name more than the limit is asked for, to tell a full folder from an overfull one: with
    // a limit of 1000, 1000 names pass and 1001 fail. The saturating sum keeps the largest limit
    // from wrapping round to 0.
    auto names =
        BRISVANE_TRY(at_local_path(path, platform::list_folder(path, saturating_add(max_entries, 1))));
    if (names.size() > max_entries)
        return fail(SftpError::TooManyEntries{escape_local_path(path), max_entries});
    // Makes the order of the plan independent of the order in which the file system lists names.
    std::ranges::sort(names);

    for (const Path& name : names) {
        if (const std::optional<std::string> text = path_to_utf8(name)) {
            BRISVANE_TRY(plan_local_path(plan, path / name, join_remote_path(folder.remote_path, *text),
                                         folder.depth));
        } else {
            // Such a name cannot be made into a remote path. It is recorded and the walk goes on
            // with the next name.
            BRISVANE_TRY(plan.add_walk_problem(escape_local_path(path / name), SkipCause::NameNotUnicode));
        }
    }
    return {};
}

/// Blocks until the whole source has been looked through.
SftpResult<TransferPlan> plan_upload(TransferPlan plan, const Path& source, const std::string& target,
                                     std::uint64_t max_entries, const CancelSignal& cancel) {
    BRISVANE_TRY(plan_local_path(plan, source, target, 0));
    while (const std::optional<WalkFolder> folder = plan.next_folder()) {
        // Cancelling takes effect between folders; a listing that has begun is finished first.
        BRISVANE_TRY(check_not_cancelled(cancel));
        BRISVANE_TRY(plan_local_folder(plan, *folder, max_entries));
    }
    return plan;
}

// Looks before it creates, because a server refuses to make a folder that exists. A directory that
// is already there is used as it is; anything else at that path is an error.
Task<SftpResult<void>> ensure_remote_folder(Job& job, const PlanEntry& folder) {
    const std::string& path = folder.remote_path;
    const std::optional<RemoteEntry> existing = BRISVANE_CO_TRY(co_await probe_remote_path(job, path));
    if (existing && existing->kind == RemoteKind::Directory) co_return {};
    if (existing) co_return fail(SftpError::NotADirectory{escape_remote_name(path)});
    BRISVANE_CO_TRY(co_await run_cancellable(
        job.cancel, expect_ok(job.sftp.client().send(request::MakeDir{path}), path)));
    // Nothing has been left in a folder that has only just been made.
    job.tidied_folders.insert(path);
    co_return {};
}

}  // namespace

Task<SftpResult<TransferReport>> upload_tree(SftpHandle sftp, Path source, std::string target,
                                             TransferOptions options, Watch<TransferStatus> status,
                                             CancelSignal cancel) {
    // The closure has its own copies, as it runs apart from this coroutine. `options` is used here
    // before `options.replace` is moved into the job.
    auto walk = [empty = TransferPlan(Direction::Upload, options), source, target, cancel,
                 max_entries = options.max_entries_per_folder] {
        return plan_upload(empty, source, target, max_entries, cancel);
    };
    const TransferPlan plan = BRISVANE_CO_TRY(co_await run_blocking(std::move(walk)));
    Job job{std::move(sftp), std::move(options.replace), std::move(status), cancel};
    co_return co_await carry_out(job, plan, {ensure_remote_folder, upload_file});
}

// A source "/home/me/notes" and the folder "/srv" give "/srv/notes".
SftpResult<std::string> upload_target(const Path& source, std::string_view remote_folder) {
    const std::optional<Path> name = local_file_name(source);
    const std::optional<std::string> text = name ? path_to_utf8(*name) : std::nullopt;
    if (!text) return fail(SftpError::BadName{escape_local_path(source), NameReason::NoFileName});
    return join_remote_path(remote_folder, *text);
}

}  // namespace brisvane::ssh

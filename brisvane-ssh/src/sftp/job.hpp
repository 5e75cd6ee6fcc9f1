#pragma once

#include <set>

#include "sftp/packet.hpp"
#include "sftp/plan.hpp"

// What uploads and downloads have in common once they have a plan. A job is one task that awaits each of its
// steps on the spot, so the steps borrow the job and the plan's entries.

namespace brisvane::ssh::sftp {

/// How many reads or writes of one file are on their way at once.
inline constexpr std::size_t MAX_REQUESTS_IN_FLIGHT = 16;

/// How much is read from the disk or written to it in one trip to the blocking pool.
inline constexpr std::size_t DISK_BLOCK_SIZE = std::size_t{512} << 10;

struct Job {
    SftpHandle sftp;
    /// A standing answer turns its mode from `Ask` into `ReplaceAll` or `SkipAll`.
    ReplacePolicy replace;
    Watch<TransferStatus> status;
    CancelSignal cancel;
    /// The remote folders that an upload has made itself, or cleared of what earlier uploads left there.
    std::set<std::string> tidied_folders = {};
};

/// `result` with its error, if it has one, as that of the local path.
template <class T>
SftpResult<T> at_local_path(const Path& path, IoResult<T> result) {
    return map_error(std::move(result),
                     [&path](const IoError& error) { return local_io_error_for_name(path, error); });
}

/// What is at the local path, if anything; a link to a folder is a link. It waits for the disk, so it runs on
/// the blocking pool.
SftpResult<std::optional<platform::FileKind>> local_kind(const Path& path);

/// Fails with `Cancelled` if the signal has been raised.
SftpResult<void> check_not_cancelled(const CancelSignal& cancel);

void add_transferred_bytes(Job& job, std::uint64_t count);

/// Whether the existing file with this display path is to be replaced.
Task<SftpResult<bool>> ask_replace_for_transfer(Job& job, std::string name);

/// The number of bytes copied, or why the target was left alone.
using FileOutcome = std::variant<std::uint64_t, SkippedEntry>;

/// How one direction deals with the entries of a plan.
struct CopySteps {
    Task<SftpResult<void>> (*ensure_folder)(Job&, const PlanEntry&);
    Task<SftpResult<FileOutcome>> (*copy_file)(Job&, const PlanEntry&);
};

/// Works through the plan in order, keeping the status current, until it is done or a step fails.
Task<SftpResult<TransferReport>> carry_out(Job& job, const TransferPlan& plan, CopySteps steps);

/// The name of a file that is still being received or sent: the prefix, six random letters or digits and the
/// suffix, beside its target.
inline constexpr std::string_view TEMP_FILE_PREFIX = ".brisvane-";
inline constexpr std::string_view TEMP_FILE_SUFFIX = ".part";

/// What is at the remote path, if anything.
Task<SftpResult<std::optional<RemoteEntry>>> probe_remote_path(Job& job, const std::string& path);
/// The same with all that the server tells of it.
Task<SftpResult<std::optional<Attributes>>> probe_remote_attributes(Job& job, const std::string& path);

/// Sends one local file to its remote path unless it is to be left alone, and gives the number of bytes sent.
/// The target holds its old content or the whole new one, unless the server cannot rename over a file.
Task<SftpResult<FileOutcome>> upload_file(Job& job, const PlanEntry& file);

/// Receives one file beside its local path unless it is to be left alone, renames it when it is whole, and
/// gives its size. What is at the local path is replaced only if it is no folder and the user agrees.
Task<SftpResult<FileOutcome>> download_file(Job& job, const PlanEntry& file);

}  // namespace brisvane::ssh::sftp

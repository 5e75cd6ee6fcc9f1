#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "brisvane/base/async/race.hpp"
#include "brisvane/base/async/signal.hpp"
#include "brisvane/base/async/watch.hpp"
#include "brisvane/ssh/sftp/listing.hpp"
#include "brisvane/ssh/sftp/names.hpp"
#include "brisvane/ssh/sftp/transfer_status.hpp"

namespace brisvane::ssh {

/// Raised to cancel a transfer, which then clears away the file it was copying and ends with `Cancelled`.
using CancelSignal = Signal;

/// The step's result, or `Cancelled` as soon as the signal is raised.
template <class T>
Task<SftpResult<T>> run_cancellable(CancelSignal cancel, Task<SftpResult<T>> step) {
    auto winner = co_await race(cancel.raised(), std::move(step));
    if (winner.index() == 0) co_return fail(SftpError::Cancelled{});
    co_return std::get<1>(std::move(winner));
}

/// Asks whether to replace the existing file with this display path. Cancelling the transfer drops the
/// question.
using ReplaceAsker = std::function<Task<ReplaceAnswer>(std::string name)>;

enum class ReplaceMode { Ask, ReplaceAll, SkipAll };

/// What to do about a target file that exists. `ask_replace` is needed for `Ask` only.
struct ReplacePolicy {
    ReplaceMode mode = ReplaceMode::SkipAll;
    ReplaceAsker ask_replace;
};

struct TransferOptions {
    ReplacePolicy replace;
    std::uint64_t max_entries_per_folder = MAX_LISTING_ENTRIES;
    std::uint64_t max_listing_name_bytes = MAX_LISTING_NAME_BYTES;
    /// Entries to copy and entries skipped while looking through the source, together.
    std::uint64_t max_plan_items = 100'000;
    /// Whether the source may be a folder.
    bool recursive = true;
};

/// Copies a local file or folder to `target`, the full path of the copy, one file at a time and without
/// following links. Each file is written beside its target and takes its place, with the permissions of the
/// file it replaces, only once it is whole. Where the server cannot rename over a file, or will not create
/// one there, a file that is replaced is written in place, and a new one is removed unless it is whole. Take
/// a `Watcher` of the status before handing it over.
Task<SftpResult<TransferReport>> upload_tree(SftpHandle sftp, Path source, std::string target,
                                             TransferOptions options, Watch<TransferStatus> status,
                                             CancelSignal cancel);

/// Copies a remote file or folder in the same way. A local file keeps its old content until the new one
/// is whole, and nothing is written outside `target`, whatever names the server sends.
Task<SftpResult<TransferReport>> download_tree(SftpHandle sftp, std::string source, Path target,
                                               TransferOptions options, Watch<TransferStatus> status,
                                               CancelSignal cancel);

/// Where `source` lands under its own name in a remote folder; `BadName` if it has none.
SftpResult<std::string> upload_target(const Path& source, std::string_view remote_folder);

/// Where `source` lands under its own name in a local folder; `BadName` if that is no local name.
SftpResult<Path> download_target(std::string_view source, const Path& local_folder);

}  // namespace brisvane::ssh

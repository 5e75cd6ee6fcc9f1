#include <chrono>
#include <deque>

#include "brisvane/base/async/blocking.hpp"
#include "brisvane/base/scope_exit.hpp"
#include "brisvane/platform/file.hpp"
#include "brisvane/platform/temporary_file.hpp"
#include "brisvane/ssh/sftp/names.hpp"
#include "sftp/job.hpp"
#include "sftp/requests.hpp"

namespace brisvane::ssh::sftp {
namespace {

/// The permission bits that a new file takes over from the one it replaces; never set-id or sticky bits,
/// which only the old content was given.
constexpr std::uint32_t KEPT_MODE_BITS = 0777;
constexpr std::uint32_t OWNER_WRITES = 0200;

/// How long a file of an upload may lie unchanged before it counts as left by one that never ended, killed or
/// cut off from its server. An upload at work writes to its file all the time.
constexpr std::chrono::hours LEFTOVER_AGE{24};

/// A stretch of the local file. The file travels with it to the blocking pool and back.
struct Block {
    Bytes bytes;
    /// The file, unless this stretch is its last.
    std::optional<platform::File> rest;
};

/// The start of the file, or what has taken its place since the walk.
using Start = std::variant<Block, RemoteKind>;

IoResult<Block> read_block(platform::File file, Bytes buffer, std::size_t size) {
    buffer.resize(size);
    buffer.resize(BRISVANE_TRY(file.read(buffer)));
    if (buffer.size() < size) return Block{std::move(buffer), std::nullopt};
    return Block{std::move(buffer), std::move(file)};
}

/// Opens the file and reads from it in one trip, which is all that a small file takes. What has taken the
/// file's place since the walk is not opened through: a link is never followed.
Task<IoResult<Start>> read_first_block(const PlanEntry& file) {
    // One byte more than expected shows the end.
    const std::size_t size = std::min<std::uint64_t>(file.size.value_or(0), DISK_BLOCK_SIZE - 1) + 1;
    return run_blocking([path = file.local_path, size]() -> IoResult<Start> {
        auto opened = platform::File::open_for_reading(path, platform::AtLink::Refuse);
        if (!opened) {
            if (const auto found = platform::kind_found_instead(opened.error())) return kind_of(*found);
            return fail(std::move(opened).error());
        }
        return Start(BRISVANE_TRY(read_block(std::move(*opened), {}, size)));
    });
}

/// Asks the server to remove the file at `path`.
PendingReply send_remove(const Job& job, std::string_view path) {
    return job.sftp.client().send(request::Simple{PacketType::Remove, path});
}

/// Waits for the reply to a clean-up request, or leaves it to the background once the transfer is cancelled.
Task<> clean_up(const Job& job, PendingReply pending, bool cancelled) {
    if (cancelled) {
        spawn_cleanup(job.sftp, std::move(pending));
        co_return;
    }
    co_await run_cleanup(job.sftp, std::move(pending));
}

/// Appends to a remote file without waiting for each write to be acknowledged. The server carries out the
/// requests on one file in order, so only their replies are waited for.
class WritePipeline {
public:
    WritePipeline(Job& job, const RemoteHandle& remote, std::string_view path)
        : job_(&job), remote_(&remote), path_(path) {}

    Task<SftpResult<void>> write(ByteView data) {
        while (!data.empty()) {
            if (in_flight_.size() == MAX_REQUESTS_IN_FLIGHT) BRISVANE_CO_TRY(co_await finish_write());
            BRISVANE_CO_TRY(check_not_cancelled(job_->cancel));
            const ByteView chunk = data.first(std::min<std::size_t>(data.size(), job_->sftp.request_size()));
            in_flight_.push_back({remote_->write(offset_, chunk), chunk.size()});
            offset_ += chunk.size();
            data = data.subspan(chunk.size());
        }
        co_return {};
    }

    /// Waits for every acknowledgement and gives the number of bytes written.
    Task<SftpResult<std::uint64_t>> drain() {
        while (!in_flight_.empty()) BRISVANE_CO_TRY(co_await finish_write());
        co_return offset_;
    }

private:
    struct PendingWrite {
        PendingReply reply;
        std::size_t size;
    };

    Task<SftpResult<void>> finish_write() {
        PendingWrite oldest = std::move(in_flight_.front());
        in_flight_.pop_front();
        BRISVANE_CO_TRY(co_await run_cancellable(job_->cancel, expect_ok(std::move(oldest.reply), path_)));
        add_transferred_bytes(*job_, oldest.size);
        co_return {};
    }

    Job* job_;
    const RemoteHandle* remote_;
    std::string_view path_;
    std::deque<PendingWrite> in_flight_;
    std::uint64_t offset_ = 0;
};

/// Writes the block and all that follows it, reading the next block while one is being sent. A file whose
/// size is no longer the one that the walk found fails, as a download does, rather than arrive cut short or
/// mixed: it is being written meanwhile, perhaps by this very upload, when the target is the file itself.
Task<SftpResult<void>> send_blocks(const PlanEntry& file, WritePipeline& pipeline, Block block) {
    std::uint64_t read = 0;
    Bytes spare;
    for (;;) {
        read += block.bytes.size();
        if (file.size && read > *file.size)
            co_return fail(SftpError::SizeChangedWhileCopied{escape_local_path(file.local_path)});
        if (!block.rest) break;
        auto reading = start_blocking([rest = std::move(*block.rest), buffer = std::move(spare)]() mutable {
            return read_block(std::move(rest), std::move(buffer), DISK_BLOCK_SIZE);
        });
        BRISVANE_CO_TRY(co_await pipeline.write(block.bytes));
        spare = std::move(block.bytes);
        auto next = co_await reading.receive();
        block = BRISVANE_CO_TRY(at_local_path(file.local_path, std::move(*next)));
    }
    if (file.size && read < *file.size)
        co_return fail(
            SftpError::SizeChangedWhileCopied{.name = escape_local_path(file.local_path), .shrank = true});
    co_return co_await pipeline.write(block.bytes);
}

/// Sends the file and closes the handle, which after a cancellation happens in the background.
Task<SftpResult<std::uint64_t>> send_and_close(Job& job, const PlanEntry& file, RemoteHandle remote,
                                               Block first) {
    BRISVANE_CO_TRY(check_not_cancelled(job.cancel));
    WritePipeline pipeline(job, remote, file.remote_path);
    const auto written = co_await send_blocks(file, pipeline, std::move(first));
    // Behind the last write, so that a small file takes no round trip of its own to close.
    PendingReply closing = remote.close();
    auto sent = written ? co_await pipeline.drain() : SftpResult<std::uint64_t>(fail(written.error()));
    if (sent) {
        // A server may report a failed write only now.
        BRISVANE_CO_TRY(
            co_await run_cancellable(job.cancel, expect_ok(std::move(closing), file.remote_path)));
    } else {
        co_await clean_up(job, std::move(closing), sent.error().is<SftpError::Cancelled>());
    }
    co_return sent;
}

/// Sends a file that was created at `path` for it, and removes it unless it is whole: in the background once
/// the transfer is cancelled.
Task<SftpResult<std::uint64_t>> send_new(Job& job, const PlanEntry& file, std::string_view path,
                                         RemoteHandle remote, Block first) {
    ScopeExit remove_in_background([&] { spawn_cleanup(job.sftp, send_remove(job, path)); });
    auto sent = co_await send_and_close(job, file, std::move(remote), std::move(first));
    if (!sent && sent.error().is<SftpError::Cancelled>()) co_return sent;
    remove_in_background.dismiss();
    if (!sent) co_await run_cleanup(job.sftp, send_remove(job, path));
    co_return sent;
}

/// After a cancellation this still waits a little for the handle: only that shows whether the server has
/// created a file, which must then be removed.
Task<SftpResult<RemoteHandle>> open_for_writing(Job& job, Opening opening) {
    if (auto opened = co_await unless(job.cancel.raised(), opening.get())) co_return std::move(*opened);

    auto late = co_await with_time_limit(job.sftp.client().time_limits().cleanup, opening.get());
    if (late && *late) co_return std::move(*late);
    co_return fail(SftpError::Cancelled{});
}

/// A new file in the target's folder, which takes the target's place once it is whole.
struct Staging {
    std::string path;
    Opening opening;

    /// Asks for the file at once, so that the server creates it while the target is examined.
    static Staging beside(const SftpHandle& sftp, std::string_view target) {
        std::string path = join_remote_path(remote_parent_folder(target).value_or(""),
                                            platform::temporary_name(TEMP_FILE_PREFIX, TEMP_FILE_SUFFIX));
        Opening opening = Opening::file(sftp, path, OpenMode::CreateNew);
        return {std::move(path), std::move(opening)};
    }
};

/// Closes and removes a staged file that is not needed after all.
Task<> remove_staged(Job& job, RemoteHandle staged, const std::string& path) {
    PendingReply closing = staged.close();
    PendingReply removing = send_remove(job, path);
    const bool cancelled = job.cancel.is_raised();
    co_await clean_up(job, std::move(closing), cancelled);
    co_await clean_up(job, std::move(removing), cancelled);
}

/// Removes the file of a staging that is not needed after all.
Task<> discard(Job& job, Staging staging) {
    auto opened = co_await open_for_writing(job, std::move(staging.opening));
    if (opened) co_await remove_staged(job, std::move(*opened), staging.path);
}

/// Removes the file of a staging before the user is asked whether to replace the target. An answer may never
/// come, and the file would then stay on the server: so the question waits until the server has removed it,
/// and is not asked if it has not.
Task<SftpResult<void>> withdraw(Job& job, Staging staging) {
    auto opened = co_await open_for_writing(job, std::move(staging.opening));
    if (!opened) co_return check_not_cancelled(job.cancel);
    spawn_cleanup(job.sftp, opened->close());
    const PendingReply removing = send_remove(job, staging.path);
    co_return co_await run_cancellable(job.cancel, expect_ok(removing, staging.path));
}

/// Gives the whole file at `staging` the target's name: over an existing file in one step, or else only
/// while the name is free.
Task<SftpResult<void>> move_into_place(Job& job, const std::string& staging, const PlanEntry& file,
                                       bool replacing) {
    if (job.cancel.is_raised()) {
        spawn_cleanup(job.sftp, send_remove(job, staging));
        co_return fail(SftpError::Cancelled{});
    }
    const request::Rename rename{staging, file.remote_path, replacing};
    auto moved =
        co_await run_cancellable(job.cancel, expect_ok(job.sftp.client().send(rename), file.remote_path));
    if (moved) co_return moved;
    co_await clean_up(job, send_remove(job, staging), moved.error().is<SftpError::Cancelled>());
    co_return moved;
}

/// Whether the server refused the file beside the target in a way that writing the target itself may get
/// past: a folder that takes no new file from this user may still hold a target that they can write. A full
/// disk or quota is no such refusal, and writing in place would then only destroy the old file.
bool may_write_in_place(const SftpError& refusal) {
    const auto* status = std::get_if<SftpError::Status>(&refusal.cause);
    return status != nullptr && status->status_class != StatusClass::Other;
}

/// The server's refusal of the file beside the target, told of the target, which is what the user named.
SftpError at_target(SftpError refusal, const PlanEntry& file) {
    if (auto* status = std::get_if<SftpError::Status>(&refusal.cause)) {
        status->name = escape_remote_name(file.remote_path);
    }
    return refusal;
}

/// Whether the staged file may take the existing one's place with nothing changed that the server shows: it
/// has the same owner and group and gets the same permissions, and the owner may write the old one. A file
/// that the user may not change, or that is someone else's, is written in place, as in place the server
/// allows or refuses what it would of any other program.
Task<SftpResult<bool>> may_take_place_of(Job& job, const RemoteHandle& staged, const std::string& path,
                                         const Attributes& existing) {
    if (!existing.owner || !existing.mode || (*existing.mode & OWNER_WRITES) == 0) co_return false;
    // Both go out before either is waited for. The permissions are set before anything is written, so that
    // the new content is never open to more users than the old one.
    const PendingReply asking = staged.stat();
    const PendingReply setting = staged.set_mode(*existing.mode & KEPT_MODE_BITS);
    const auto found = co_await run_cancellable(job.cancel, expect<Attributes>(asking, path));
    // A server that sets no permissions still lets the file be written in place.
    const auto set = co_await run_cancellable(job.cancel, expect_ok(setting, path));
    BRISVANE_CO_TRY(check_not_cancelled(job.cancel));
    const bool same_owner = found.has_value() && found->owner == existing.owner;
    co_return set.has_value() && same_owner;
}

/// Whether the server refused to put the staged file in the target's place, as it may do where the target
/// can still be written: in a folder that keeps others' files from being replaced, or for a target that is
/// mounted in place.
bool refused(const SftpError& error) {
    return error.is<SftpError::Status>();
}

/// Sends the file into the staged file and gives it the target's name. Nothing if the target is to be written
/// in place after all, and the staged file is gone then.
Task<SftpResult<std::optional<std::uint64_t>>> send_staged(Job& job, const PlanEntry& file,
                                                           const std::optional<Attributes>& existing,
                                                           Block first, std::string path,
                                                           RemoteHandle staged) {
    if (existing) {
        const auto fits = co_await may_take_place_of(job, staged, path, *existing);
        if (!fits || !*fits) {
            co_await remove_staged(job, std::move(staged), path);
            if (!fits) co_return fail(fits.error());
            co_return std::nullopt;
        }
    }
    const std::uint64_t sent =
        BRISVANE_CO_TRY(co_await send_new(job, file, path, std::move(staged), std::move(first)));
    auto moved = co_await move_into_place(job, path, file, existing.has_value());
    if (moved) co_return sent;
    if (existing && refused(moved.error())) co_return std::nullopt;
    co_return fail(std::move(moved).error());
}

/// How the target itself is opened for writing. A file that is replaced is truncated first, unless the new
/// content covers every byte of the old: then each is written over where it lies, so that a target that is
/// the source itself, as on a server that is this machine, keeps its content while it is read.
OpenMode in_place_mode(const PlanEntry& file, const std::optional<Attributes>& existing) {
    if (!existing) return OpenMode::CreateNew;
    if (existing->size && file.size && *existing->size <= *file.size) return OpenMode::Overwrite;
    return OpenMode::Replace;
}

/// Writes the target itself.
Task<SftpResult<std::uint64_t>> send_in_place(Job& job, const PlanEntry& file,
                                              const std::optional<Attributes>& existing, Block first) {
    BRISVANE_CO_TRY(check_not_cancelled(job.cancel));
    const OpenMode mode = in_place_mode(file, existing);
    const bool replacing = existing.has_value();
    RemoteHandle remote =
        BRISVANE_CO_TRY(co_await open_for_writing(job, Opening::file(job.sftp, file.remote_path, mode)));
    if (replacing) co_return co_await send_and_close(job, file, std::move(remote), std::move(first));
    co_return co_await send_new(job, file, file.remote_path, std::move(remote), std::move(first));
}

/// The start of the file, or why it is not sent after all.
Task<SftpResult<std::variant<Block, SkippedEntry>>> first_block(const PlanEntry& file) {
    Start start = BRISVANE_CO_TRY(at_local_path(file.local_path, co_await read_first_block(file)));
    if (const auto* found = std::get_if<RemoteKind>(&start)) {
        if (auto left_out = left_out_file(Direction::Upload, file, *found)) co_return std::move(*left_out);
    }
    co_return std::get<Block>(std::move(start));
}

/// What is at the target, which is to be replaced if anything; or why the file is left alone.
using Target = std::variant<std::optional<Attributes>, SkippedEntry>;

/// A `staging` that was asked for is withdrawn if the user is to be asked whether to replace the target.
Task<SftpResult<Target>> examine_target(Job& job, const PlanEntry& file, std::optional<Staging>& staging) {
    std::optional<Attributes> existing =
        BRISVANE_CO_TRY(co_await probe_remote_attributes(job, file.remote_path));
    if (existing) {
        std::string name = escape_remote_name(file.remote_path);
        const RemoteKind kind = make_entry({}, *existing).kind;
        if (kind == RemoteKind::Directory) co_return fail(SftpError::DirectoryInTheWay{name});
        if (kind == RemoteKind::Link) co_return Target(SkippedEntry{name, SkipCause::SymbolicLink});
        if (kind == RemoteKind::Other) co_return Target(SkippedEntry{name, SkipCause::NotRegular});
        if (staging && job.replace.mode == ReplaceMode::Ask) {
            BRISVANE_CO_TRY(co_await withdraw(job, *std::exchange(staging, std::nullopt)));
        }
        const bool replace = BRISVANE_CO_TRY(co_await ask_replace_for_transfer(job, name));
        if (!replace) co_return Target(SkippedEntry{std::move(name), SkipCause::NotReplaced});
    }
    co_return Target(std::move(existing));
}

/// Removes from the folder what uploads that never ended left there, the first time that the job puts a file
/// into it: files of their naming that have not changed for a day. A younger one may be another upload's at
/// work. Whatever fails here is passed over.
Task<> remove_leftovers(Job& job, const std::string& folder) {
    if (!job.tidied_folders.insert(folder).second) co_return;
    auto listing =
        co_await run_cancellable(job.cancel, list_remote_directory(job.sftp, folder.empty() ? "." : folder));
    if (!listing) co_return;
    const auto now = std::chrono::system_clock::now();
    std::vector<PendingReply> removing;
    for (const RemoteEntry& entry : listing->entries) {
        if (entry.kind != RemoteKind::File || !entry.modified) continue;
        if (!platform::is_temporary_name(entry.name, TEMP_FILE_PREFIX, TEMP_FILE_SUFFIX)) continue;
        if (now - std::chrono::system_clock::from_time_t(*entry.modified) < LEFTOVER_AGE) continue;
        removing.push_back(send_remove(job, join_remote_path(folder, entry.name)));
    }
    for (PendingReply& removal : removing) co_await clean_up(job, std::move(removal), job.cancel.is_raised());
}

/// Sends the file to its target unless it is to be left alone: beside it first with a `staging`.
Task<SftpResult<FileOutcome>> send_to_target(Job& job, const PlanEntry& file, Block first,
                                             std::optional<Staging> staging) {
    const bool stages = staging.has_value();
    auto target = co_await examine_target(job, file, staging);
    if (!target || std::holds_alternative<SkippedEntry>(*target)) {
        if (staging) co_await discard(job, std::move(*staging));
        if (!target) co_return fail(std::move(target).error());
        co_return std::get<SkippedEntry>(std::move(*target));
    }
    // The user has been asked, and the target is to be replaced.
    if (stages && !staging) staging = Staging::beside(job.sftp, file.remote_path);
    const std::optional<Attributes>& existing = std::get<std::optional<Attributes>>(*target);

    if (staging) {
        auto opened = co_await open_for_writing(job, std::move(staging->opening));
        if (opened) {
            auto sent = BRISVANE_CO_TRY(co_await send_staged(job, file, existing, std::move(first),
                                                             std::move(staging->path), std::move(*opened)));
            if (sent) co_return *sent;
            // The file is read again from its start, for the target itself.
            auto again = BRISVANE_CO_TRY(co_await first_block(file));
            if (auto* left_out = std::get_if<SkippedEntry>(&again)) co_return std::move(*left_out);
            first = std::get<Block>(std::move(again));
        } else if (!may_write_in_place(opened.error())) {
            co_return fail(at_target(std::move(opened).error(), file));
        }
    }
    co_return BRISVANE_CO_TRY(co_await send_in_place(job, file, existing, std::move(first)));
}

}  // namespace

Task<SftpResult<std::optional<Attributes>>> probe_remote_attributes(Job& job, const std::string& path) {
    auto found = co_await run_cancellable(job.cancel, expect<Attributes>(send_lstat(job.sftp, path), path));
    if (found) co_return std::move(*found);
    if (found.error().is_not_found()) co_return std::nullopt;
    co_return fail(std::move(found).error());
}

Task<SftpResult<std::optional<RemoteEntry>>> probe_remote_path(Job& job, const std::string& path) {
    const auto found = BRISVANE_CO_TRY(co_await probe_remote_attributes(job, path));
    if (!found) co_return std::nullopt;
    co_return make_entry(std::string(remote_file_name(path)), *found);
}

Task<SftpResult<FileOutcome>> upload_file(Job& job, const PlanEntry& file) {
    auto first = BRISVANE_CO_TRY(co_await first_block(file));
    if (auto* left_out = std::get_if<SkippedEntry>(&first)) co_return std::move(*left_out);

    BRISVANE_CO_TRY(check_not_cancelled(job.cancel));
    if (!job.sftp.client().renames_over_files())
        co_return co_await send_to_target(job, file, std::get<Block>(std::move(first)), std::nullopt);
    Staging staging = Staging::beside(job.sftp, file.remote_path);
    // While the file goes, what uploads that never ended left beside it goes too.
    auto [sent, _] =
        co_await join_all(send_to_target(job, file, std::get<Block>(std::move(first)), std::move(staging)),
                          remove_leftovers(job, remote_parent_folder(file.remote_path).value_or("")));
    co_return std::move(sent);
}

}  // namespace brisvane::ssh::sftp

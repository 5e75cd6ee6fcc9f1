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

    /// Waits for the reply to another request on the file along with those to the writes.
    void add(PendingReply reply) { in_flight_.push_back({std::move(reply), 0}); }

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

/// Writes the block and all that follows it, reading the next block while one is being sent. A file that has
/// grown beyond the size that the walk found fails, as a download does, rather than arrive cut short.
Task<SftpResult<void>> send_blocks(const PlanEntry& file, WritePipeline& pipeline, Block block) {
    std::uint64_t read = 0;
    Bytes spare;
    for (;;) {
        read += block.bytes.size();
        if (file.size && read > *file.size)
            co_return fail(SftpError::GrewWhileCopied{escape_local_path(file.local_path)});
        if (!block.rest) break;
        auto reading = start_blocking([rest = std::move(*block.rest), buffer = std::move(spare)]() mutable {
            return read_block(std::move(rest), std::move(buffer), DISK_BLOCK_SIZE);
        });
        BRISVANE_CO_TRY(co_await pipeline.write(block.bytes));
        spare = std::move(block.bytes);
        auto next = co_await reading.receive();
        block = BRISVANE_CO_TRY(at_local_path(file.local_path, std::move(*next)));
    }
    co_return co_await pipeline.write(block.bytes);
}

/// Sends the file and closes the handle, which after a cancellation happens in the background. A `mode` is
/// set before anything is written, so that the content is never open to more users than the file it replaces.
Task<SftpResult<std::uint64_t>> send_and_close(Job& job, const PlanEntry& file, RemoteHandle remote,
                                               Block first, std::optional<std::uint32_t> mode) {
    BRISVANE_CO_TRY(check_not_cancelled(job.cancel));
    WritePipeline pipeline(job, remote, file.remote_path);
    if (mode) pipeline.add(remote.set_mode(*mode));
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
                                         RemoteHandle remote, Block first,
                                         std::optional<std::uint32_t> mode) {
    ScopeExit remove_in_background([&] { spawn_cleanup(job.sftp, send_remove(job, path)); });
    auto sent = co_await send_and_close(job, file, std::move(remote), std::move(first), mode);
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

/// Removes the file of a staging that is not needed after all.
Task<> discard(Job& job, Staging staging) {
    auto opened = co_await open_for_writing(job, std::move(staging.opening));
    if (!opened) co_return;
    PendingReply closing = opened->close();
    PendingReply removing = send_remove(job, staging.path);
    const bool cancelled = job.cancel.is_raised();
    co_await clean_up(job, std::move(closing), cancelled);
    co_await clean_up(job, std::move(removing), cancelled);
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

Task<SftpResult<std::uint64_t>> send_file(Job& job, const PlanEntry& file,
                                          const std::optional<RemoteEntry>& existing, Block first,
                                          std::optional<Staging> staging) {
    if (staging) {
        auto opened = co_await open_for_writing(job, std::move(staging->opening));
        if (opened) {
            std::optional<std::uint32_t> mode;
            if (existing && existing->permissions) mode = *existing->permissions & KEPT_MODE_BITS;
            const std::uint64_t sent = BRISVANE_CO_TRY(
                co_await send_new(job, file, staging->path, std::move(*opened), std::move(first), mode));
            BRISVANE_CO_TRY(co_await move_into_place(job, staging->path, file, existing.has_value()));
            co_return sent;
        }
        if (!may_write_in_place(opened.error())) co_return fail(at_target(std::move(opened).error(), file));
    }
    BRISVANE_CO_TRY(check_not_cancelled(job.cancel));
    const OpenMode mode = existing ? OpenMode::Replace : OpenMode::CreateNew;
    RemoteHandle remote =
        BRISVANE_CO_TRY(co_await open_for_writing(job, Opening::file(job.sftp, file.remote_path, mode)));
    if (existing) co_return co_await send_and_close(job, file, std::move(remote), std::move(first), {});
    co_return co_await send_new(job, file, file.remote_path, std::move(remote), std::move(first), {});
}

/// What is at the target, which is to be replaced if anything; or why the file is left alone.
using Target = std::variant<std::optional<RemoteEntry>, SkippedEntry>;

/// A `staging` that was asked for is withdrawn if the user is to be asked whether to replace the target.
Task<SftpResult<Target>> examine_target(Job& job, const PlanEntry& file, std::optional<Staging>& staging) {
    std::optional<RemoteEntry> existing = BRISVANE_CO_TRY(co_await probe_remote_path(job, file.remote_path));
    if (existing) {
        std::string name = escape_remote_name(file.remote_path);
        if (existing->kind == RemoteKind::Directory) co_return fail(SftpError::DirectoryInTheWay{name});
        if (existing->kind == RemoteKind::Link) co_return Target(SkippedEntry{name, SkipCause::SymbolicLink});
        if (existing->kind == RemoteKind::Other) co_return Target(SkippedEntry{name, SkipCause::NotRegular});
        if (staging && job.replace.mode == ReplaceMode::Ask) {
            BRISVANE_CO_TRY(co_await withdraw(job, *std::exchange(staging, std::nullopt)));
        }
        const bool replace = BRISVANE_CO_TRY(co_await ask_replace_for_transfer(job, name));
        if (!replace) co_return Target(SkippedEntry{std::move(name), SkipCause::NotReplaced});
    }
    co_return Target(std::move(existing));
}

}  // namespace

Task<SftpResult<std::optional<RemoteEntry>>> probe_remote_path(Job& job, const std::string& path) {
    auto found = co_await run_cancellable(job.cancel, stat_remote(job.sftp, path));
    if (found) co_return std::move(*found);
    if (found.error().is_not_found()) co_return std::nullopt;
    co_return fail(std::move(found).error());
}

Task<SftpResult<FileOutcome>> upload_file(Job& job, const PlanEntry& file) {
    Start start = BRISVANE_CO_TRY(at_local_path(file.local_path, co_await read_first_block(file)));
    if (const auto* found = std::get_if<RemoteKind>(&start)) {
        if (auto left_out = left_out_file(Direction::Upload, file, *found)) co_return std::move(*left_out);
    }

    BRISVANE_CO_TRY(check_not_cancelled(job.cancel));
    const bool stages = job.sftp.client().renames_over_files();
    std::optional<Staging> staging;
    if (stages) staging = Staging::beside(job.sftp, file.remote_path);
    auto target = co_await examine_target(job, file, staging);
    if (!target || std::holds_alternative<SkippedEntry>(*target)) {
        if (staging) co_await discard(job, std::move(*staging));
        if (!target) co_return fail(std::move(target).error());
        co_return std::get<SkippedEntry>(std::move(*target));
    }
    // The user has been asked, and the target is to be replaced.
    if (stages && !staging) staging = Staging::beside(job.sftp, file.remote_path);
    const std::optional<RemoteEntry>& existing = std::get<std::optional<RemoteEntry>>(*target);
    co_return BRISVANE_CO_TRY(
        co_await send_file(job, file, existing, std::move(std::get<Block>(start)), std::move(staging)));
}

}  // namespace brisvane::ssh::sftp

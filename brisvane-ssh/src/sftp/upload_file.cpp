#include <deque>

#include "brisvane/base/async/blocking.hpp"
#include "brisvane/base/scope_exit.hpp"
#include "brisvane/platform/file.hpp"
#include "sftp/job.hpp"
#include "sftp/requests.hpp"

namespace brisvane::ssh::sftp {
namespace {

/// A stretch of the local file. The file travels with it to the blocking pool and back.
struct Block {
    Bytes bytes;
    /// The file, unless this stretch is its last.
    std::optional<platform::File> rest;
};

IoResult<Block> read_block(platform::File file, Bytes buffer, std::size_t size) {
    buffer.resize(size);
    buffer.resize(BRISVANE_TRY(file.read(buffer)));
    if (buffer.size() < size) return Block{std::move(buffer), std::nullopt};
    return Block{std::move(buffer), std::move(file)};
}

/// Opens the file and reads from it in one trip, which is all that a small file takes.
Task<IoResult<Block>> read_first_block(const PlanEntry& file) {
    // One byte more than expected shows the end.
    const std::size_t size = std::min<std::uint64_t>(file.size.value_or(0), DISK_BLOCK_SIZE - 1) + 1;
    return run_blocking([path = file.local_path, size]() -> IoResult<Block> {
        return read_block(BRISVANE_TRY(platform::File::open_for_reading(path)), {}, size);
    });
}

/// Appends to a remote file without waiting for each write to be acknowledged.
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

/// Sends the block and all that follows it, reading the next block while one is being sent.
Task<SftpResult<std::uint64_t>> send_blocks(Job& job, const PlanEntry& file, const RemoteHandle& remote,
                                            Block block) {
    WritePipeline pipeline(job, remote, file.remote_path);
    Bytes spare;
    while (block.rest) {
        auto reading = start_blocking([rest = std::move(*block.rest), buffer = std::move(spare)]() mutable {
            return read_block(std::move(rest), std::move(buffer), DISK_BLOCK_SIZE);
        });
        BRISVANE_CO_TRY(co_await pipeline.write(block.bytes));
        spare = std::move(block.bytes);
        auto next = co_await reading.receive();
        block = BRISVANE_CO_TRY(at_local_path(file.local_path, std::move(*next)));
    }
    BRISVANE_CO_TRY(co_await pipeline.write(block.bytes));
    co_return co_await pipeline.drain();
}

/// Sends the file and closes the handle, which after a cancellation happens in the background.
Task<SftpResult<std::uint64_t>> send_and_close(Job& job, const PlanEntry& file, RemoteHandle remote,
                                               Block first) {
    BRISVANE_CO_TRY(check_not_cancelled(job.cancel));
    auto sent = co_await send_blocks(job, file, remote, std::move(first));
    if (sent) {
        // A server may report a failed write only now.
        BRISVANE_CO_TRY(co_await run_cancellable(job.cancel, expect_ok(remote.close(), file.remote_path)));
    } else if (!sent.error().is<SftpError::Cancelled>()) {
        co_await run_cleanup(job.sftp, remote.close());
    }
    co_return sent;
}

/// After a cancellation this still waits a little for the handle: only that shows whether the server has
/// created a file, which must then be removed.
Task<SftpResult<RemoteHandle>> open_for_writing(Job& job, std::string_view path, OpenMode mode) {
    BRISVANE_CO_TRY(check_not_cancelled(job.cancel));
    Opening opening = Opening::file(job.sftp, path, mode);
    if (auto opened = co_await unless(job.cancel.raised(), opening.get())) co_return std::move(*opened);

    auto late = co_await with_time_limit(job.sftp.client().time_limits().cleanup, opening.get());
    if (late && *late) co_return std::move(*late);
    co_return fail(SftpError::Cancelled{});
}

}  // namespace

Task<SftpResult<std::uint64_t>> upload_file(Job& job, const PlanEntry& file, bool replace_existing) {
    Block first = BRISVANE_CO_TRY(at_local_path(file.local_path, co_await read_first_block(file)));
    const OpenMode mode = replace_existing ? OpenMode::Replace : OpenMode::CreateNew;
    RemoteHandle remote = BRISVANE_CO_TRY(co_await open_for_writing(job, file.remote_path, mode));
    if (replace_existing) co_return co_await send_and_close(job, file, std::move(remote), std::move(first));

    const auto remove = [&] {
        return job.sftp.client().send(request::Simple{PacketType::Remove, file.remote_path});
    };
    ScopeExit remove_in_background([&] { spawn_cleanup(job.sftp, remove()); });
    auto sent = co_await send_and_close(job, file, std::move(remote), std::move(first));
    if (!sent && sent.error().is<SftpError::Cancelled>()) co_return sent;
    remove_in_background.dismiss();
    if (!sent) co_await run_cleanup(job.sftp, remove());
    co_return sent;
}

}  // namespace brisvane::ssh::sftp

#include <deque>
#include <utility>

#include "brisvane/base/async/blocking.hpp"
#include "brisvane/platform/temporary_file.hpp"
#include "sftp/job.hpp"
#include "sftp/requests.hpp"

namespace brisvane::ssh::sftp {
namespace {

using platform::TemporaryFile;

class PartFile;

/// The file to receive into, or what is at the target already.
using Beside = std::variant<PartFile, platform::FileKind>;

/// The temporary file of a download. The blocking pool writes one block while the next is received.
class PartFile {
public:
    /// Makes the file beside the target unless something is at the target: in the same trip to the disk that
    /// looks, which is all that most files need before they arrive. A link at the target is a link.
    static Task<SftpResult<Beside>> create_unless_taken(Path target) {
        return run_blocking([target = std::move(target)]() -> SftpResult<Beside> {
            if (const auto found = BRISVANE_TRY(local_kind(target))) return *found;
            return BRISVANE_TRY(make(target));
        });
    }

    static Task<SftpResult<PartFile>> create_beside(Path target) {
        return run_blocking([target = std::move(target)] { return make(target); });
    }

    /// A failed write is reported by a later call, or by `commit`.
    Task<IoResult<void>> append(reply::Data chunk) {
        held_bytes_ += chunk.packet.size();
        held_.push_back(std::move(chunk));
        if (held_bytes_ < DISK_BLOCK_SIZE) co_return {};

        BRISVANE_CO_TRY(co_await finish_writing());
        held_bytes_ = 0;
        writing_ = start_blocking(
            [file = file_, chunks = std::exchange(held_, {})] { return write_chunks(*file, chunks); });
        co_return {};
    }

    /// Writes the rest and gives the file the target's name.
    Task<IoResult<void>> commit(platform::IfExists if_exists) {
        BRISVANE_CO_TRY(co_await finish_writing());
        auto finish = [file = std::move(file_), chunks = std::move(held_), if_exists]() -> IoResult<void> {
            BRISVANE_TRY(write_chunks(*file, chunks));
            return file->commit(if_exists);
        };
        co_return co_await run_blocking(std::move(finish));
    }

    /// Removes the file, as dropping it does, but off the strand, and waits until it is gone.
    Task<> discard() {
        std::ignore = co_await finish_writing();
        auto drop = [file = std::move(file_)]() mutable { file.reset(); };
        co_await run_blocking(std::move(drop));
    }

private:
    explicit PartFile(TemporaryFile file) : file_(std::make_shared<TemporaryFile>(std::move(file))) {}

    /// The file's name is none that the user chose, so a failure to make it is told of its folder.
    static SftpResult<PartFile> make(const Path& target) {
        auto made = TemporaryFile::create_beside(target, TEMP_FILE_PREFIX, TEMP_FILE_SUFFIX);
        if (made) return PartFile(std::move(*made));
        IoError error = std::move(made).error();
        const Path folder = target.has_parent_path() ? target.parent_path() : ".";
        return fail(
            local_io_error_for_name(folder, error.os_code ? IoError::from_os(*error.os_code) : error));
    }

    static IoResult<void> write_chunks(TemporaryFile& to, const std::vector<reply::Data>& chunks) {
        for (const reply::Data& chunk : chunks) BRISVANE_TRY(to.file().write_all(chunk.bytes()));
        return {};
    }

    Task<IoResult<void>> finish_writing() {
        auto written = co_await writing_.receive();
        co_return written.value_or(IoResult<void>());
    }

    /// Shared with a write that is under way, which may outlive the download.
    std::shared_ptr<TemporaryFile> file_;
    Receiver<IoResult<void>> writing_;
    std::vector<reply::Data> held_;
    std::size_t held_bytes_ = 0;
};

/// Reads a remote file from its start, with requests for what follows already on their way.
class ReadPipeline {
public:
    ReadPipeline(RemoteHandle remote, const PlanEntry& file, std::uint32_t request_size)
        : remote_(std::move(remote)), file_(&file), request_size_(request_size) {}

    /// The next bytes of the file; none at its end.
    Task<SftpResult<reply::Data>> next() {
        refill();
        const PendingRead head = std::move(in_flight_.front());
        in_flight_.pop_front();
        Reply reply = BRISVANE_CO_TRY(co_await head.reply.get());
        if (is_status(reply, StatusCode::Eof)) co_return reply::Data{};

        auto data = BRISVANE_CO_TRY(reply_as<reply::Data>(std::move(reply), file_->remote_path));
        if (data.size > head.length)
            co_return fail(SftpError::Protocol{SftpError::Protocol::What::MoreDataThanAsked});
        position_ += data.size;
        if (file_->size && position_ > *file_->size) {
            co_return fail(SftpError::SizeChangedWhileCopied{escape_remote_name(file_->remote_path)});
        }
        co_return data;
    }

    [[nodiscard]] std::uint64_t position() const { return position_; }

private:
    struct PendingRead {
        std::uint64_t offset;
        std::uint32_t length;
        PendingReply reply;
    };

    [[nodiscard]] PendingRead read(std::uint64_t offset, std::uint32_t length) const {
        return {offset, length, remote_.read(offset, length)};
    }

    void refill() {
        // A short read leaves a gap before the reads that are on their way, and those stay good.
        if (!in_flight_.empty() && in_flight_.front().offset > position_) {
            const auto gap = static_cast<std::uint32_t>(in_flight_.front().offset - position_);
            in_flight_.push_front(read(position_, gap));
        }
        // The last read starts where the file should end, so a small file takes a single round trip.
        const std::uint64_t end = file_->size.value_or(std::numeric_limits<std::uint64_t>::max());
        while (in_flight_.size() < MAX_REQUESTS_IN_FLIGHT && !end_requested_) {
            in_flight_.push_back(read(next_offset_, request_size_));
            end_requested_ = next_offset_ == end;
            next_offset_ += std::min<std::uint64_t>(request_size_, end - next_offset_);
        }
    }

    RemoteHandle remote_;
    const PlanEntry* file_;
    std::uint32_t request_size_;
    std::deque<PendingRead> in_flight_;
    std::uint64_t position_ = 0;
    std::uint64_t next_offset_ = 0;
    bool end_requested_ = false;
};

/// `looking` is the request for what stands at the source now, which is opened only if it is still a file.
Task<SftpResult<FileOutcome>> receive(Job& job, const PlanEntry& file, PartFile& part, PendingReply looking) {
    const RemoteEntry found = BRISVANE_CO_TRY(co_await remote_entry(std::move(looking), file.remote_path));
    if (auto left_out = left_out_file(Direction::Download, file, found.kind)) co_return std::move(*left_out);

    Opening opening = Opening::file(job.sftp, file.remote_path, OpenMode::Read);
    RemoteHandle remote = BRISVANE_CO_TRY(co_await opening.get());
    ReadPipeline pipeline(std::move(remote), file, job.sftp.request_size());
    for (;;) {
        reply::Data chunk = BRISVANE_CO_TRY(co_await pipeline.next());
        const std::size_t size = chunk.size;
        if (size == 0) co_return pipeline.position();
        BRISVANE_CO_TRY(at_local_path(file.local_path, co_await part.append(std::move(chunk))));
        add_transferred_bytes(job, size);
    }
}

}  // namespace

Task<SftpResult<FileOutcome>> download_file(Job& job, const PlanEntry& file) {
    // A folder, a link or a special file may have taken the file's place since the walk, and opening a pipe
    // would hold the server up: the source is opened only once it is known to be a file, which the server
    // tells while the target is looked at.
    PendingReply looking = send_lstat(job.sftp, file.remote_path);
    const Path& target = file.local_path;
    Beside beside = BRISVANE_CO_TRY(co_await PartFile::create_unless_taken(target));
    const bool replacing = std::holds_alternative<platform::FileKind>(beside);
    if (replacing) {
        const std::string name = escape_local_path(target);
        if (std::get<platform::FileKind>(beside) == platform::FileKind::Folder) {
            co_return fail(SftpError::DirectoryInTheWay{name});
        }
        const bool asks = job.replace.mode == ReplaceMode::Ask;
        const bool replace = BRISVANE_CO_TRY(co_await ask_replace_for_transfer(job, name));
        if (!replace) co_return SkippedEntry{name, SkipCause::NotReplaced};
        // An answer may take a while.
        if (asks) looking = send_lstat(job.sftp, file.remote_path);
        beside = BRISVANE_CO_TRY(co_await PartFile::create_beside(target));
    }
    PartFile& part = std::get<PartFile>(beside);

    auto received = co_await run_cancellable(job.cancel, receive(job, file, part, std::move(looking)));
    if (!received || std::holds_alternative<SkippedEntry>(*received)) {
        co_await part.discard();
        co_return received;
    }
    const auto if_exists = replacing ? platform::IfExists::Replace : platform::IfExists::Fail;
    BRISVANE_CO_TRY(at_local_path(target, co_await part.commit(if_exists)));
    co_return received;
}

}  // namespace brisvane::ssh::sftp

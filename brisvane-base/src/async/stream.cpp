/*
 * Builds whole-buffer reads and writes on the partial ones, and connects two streams in memory.
 * Each direction of such a pair is a bounded queue that both ends share. The queue has no lock, so
 * both ends must be used on one strand. An end that changes a queue wakes its waiters, which then
 * look at the queue again.
 */
#include "brisvane/base/async/stream.hpp"

#include <algorithm>
#include <deque>

#include "brisvane/base/async/wait_list.hpp"

namespace brisvane {
namespace {

/// One direction of a `stream_pair`.
struct Pipe {
    // Must be above zero, or a write would wait until the reader is gone.
    std::size_t capacity;
    std::deque<std::uint8_t> bytes;
    bool writer_done = false;
    bool reader_gone = false;
    WaitList changed;
};

class PipeStream final : public ByteStream {
public:
    PipeStream(std::shared_ptr<Pipe> in, std::shared_ptr<Pipe> out)
        : in_(std::move(in)), out_(std::move(out)) {}

    // The other end's writes now fail, while its reads still get the bytes already queued before
    // they see the end.
    ~PipeStream() override {
        in_->reader_gone = true;
        in_->changed.wake_all();
        finish_writing();
    }

    Task<IoResult<std::size_t>> read_some(MutableByteView buffer) override {
        co_await Cooperate();
        while (in_->bytes.empty() && !in_->writer_done) co_await in_->changed.wait();
        // For a buffer that is not empty, zero means that the writer is done and the queue is
        // drained.
        const std::size_t count = std::min(buffer.size(), in_->bytes.size());
        const auto end = in_->bytes.begin() + static_cast<std::ptrdiff_t>(count);
        std::copy(in_->bytes.begin(), end, buffer.begin());
        in_->bytes.erase(in_->bytes.begin(), end);
        in_->changed.wake_all();
        co_return count;
    }

    Task<IoResult<std::size_t>> write_some(ByteView data) override {
        co_await Cooperate();
        while (out_->bytes.size() == out_->capacity && !out_->reader_gone) co_await out_->changed.wait();
        if (out_->reader_gone || out_->writer_done) {
            co_return fail(IoError{IoErrorKind::BrokenPipe, std::string(CONNECTION_CLOSED_TEXT)});
        }
        // A write takes what fits: with a capacity of 8 and 5 bytes queued, 10 bytes of data give
        // a count of 3.
        data = data.first(std::min(data.size(), out_->capacity - out_->bytes.size()));
        out_->bytes.insert(out_->bytes.end(), data.begin(), data.end());
        out_->changed.wake_all();
        co_return data.size();
    }

    Task<IoResult<void>> shutdown_write() override {
        finish_writing();
        co_return {};
    }

private:
    void finish_writing() {
        out_->writer_done = true;
        out_->changed.wake_all();
    }

    std::shared_ptr<Pipe> in_;
    std::shared_ptr<Pipe> out_;
};

}  // namespace

Task<IoResult<void>> ByteStream::write_all(ByteView data) {
    while (!data.empty()) data = data.subspan(BRISVANE_CO_TRY(co_await write_some(data)));
    co_return {};
}

Task<IoResult<void>> ByteStream::read_exact(MutableByteView buffer) {
    while (!buffer.empty()) {
        const std::size_t count = BRISVANE_CO_TRY(co_await read_some(buffer));
        // The bytes read before the end stay in the buffer, but the caller does not learn how many
        // there were.
        if (count == 0) co_return fail(IoError{IoErrorKind::UnexpectedEof, std::string(UNEXPECTED_END_TEXT)});
        buffer = buffer.subspan(count);
    }
    co_return {};
}

std::pair<std::unique_ptr<ByteStream>, std::unique_ptr<ByteStream>> stream_pair(std::size_t capacity) {
    const auto there = std::make_shared<Pipe>(capacity);
    const auto back = std::make_shared<Pipe>(capacity);
    // The pipes are crossed: what one stream writes, the other reads.
    return {std::make_unique<PipeStream>(back, there), std::make_unique<PipeStream>(there, back)};
}

}  // namespace brisvane

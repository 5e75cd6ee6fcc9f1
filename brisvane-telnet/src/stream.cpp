/*
 * Runs a telnet connection with one detached task that writes, while the caller's own tasks read
 * and queue input. Both sides share a Connection: receive feeds the transport's bytes to the
 * protocol state and queues its replies, and the writer sends replies before input. The first
 * failure is stored and signalled, which ends the writer and wakes whoever waits. Dropping the
 * handle only marks the connection as released, so the writer still sends what is queued before it
 * shuts down its side. Nothing is locked, so these tasks must not run in parallel.
 */
#include "brisvane/telnet/stream.hpp"

#include <algorithm>
#include <array>
#include <deque>

#include <fmt/format.h>

#include "brisvane/base/async/signal.hpp"
#include "brisvane/base/async/strand.hpp"
#include "brisvane/base/async/time.hpp"
#include "codes.hpp"
#include "state.hpp"

namespace brisvane::telnet {
namespace {

constexpr std::size_t CHUNK_SIZE = 16384;

// Replies and input have a queue each, so that a large paste cannot look like too many negotiations.
constexpr std::size_t MAX_QUEUED_REPLIES = 1024;
// Counts calls and not bytes: a paste of any size takes one place until its last chunk is taken.
constexpr std::size_t MAX_QUEUED_INPUTS = 64;

struct Text {
    Bytes bytes;
    std::size_t taken = 0;
};
struct Break {};
using Input = std::variant<Text, Break>;

TelnetError lost(IoError cause) {
    return {TelnetError::Lost{std::move(cause)}};
}

// What senders get after any failure; the cause itself comes from receive.
TelnetError closed() {
    return lost({IoErrorKind::BrokenPipe, std::string(CONNECTION_CLOSED_TEXT)});
}

/// Whether writing failed because the other end had gone, which may have left something to read.
bool has_hung_up(const TelnetError& error) {
    const auto* loss = std::get_if<TelnetError::Lost>(&error.kind);
    return loss != nullptr && (loss->cause.kind == IoErrorKind::BrokenPipe ||
                               loss->cause.kind == IoErrorKind::ConnectionAborted);
}

IoError stalled(std::chrono::duration<double> limit) {
    return {IoErrorKind::TimedOut, fmt::format("the server has read nothing for {} seconds", limit.count())};
}

}  // namespace

/// What the handle shares with the task that writes, which may outlive it.
class TelnetStream::Connection {
public:
    Connection(std::unique_ptr<ByteStream> transport, TelnetState state, Duration write_stall_limit)
        : transport_(std::move(transport)), state_(std::move(state)), write_stall_limit_(write_stall_limit) {}

    Task<TelnetResult<ByteView>> receive() {
        do {
            // After a hang-up the reading goes on, to fetch what the server sent before it left.
            // Other failures end it here.
            if (failure_ && !has_hung_up(*failure_)) co_return fail(*failure_);
            const auto winner = co_await race(transport_->read_some(read_buffer_), failed_.raised());
            const auto* read = std::get_if<0>(&winner);
            if (read == nullptr) co_return fail(*failure_);
            if (!*read) co_return fail(lost(read->error()));
            // An empty view tells the caller that the server has closed. A chunk that held nothing
            // but commands must therefore not be returned, and the loop reads on instead.
            if (**read == 0) co_return ByteView();
            BRISVANE_CO_TRY(digest(ByteView(read_buffer_).first(**read)));
        } while (data_.empty());
        // The view points into data_, which the next chunk replaces, so the caller must be done
        // with it before receiving again.
        co_return ByteView(data_);
    }

    Task<TelnetResult<void>> send(Input input) {
        if (const auto* text = std::get_if<Text>(&input); text != nullptr && text->bytes.empty())
            co_return {};
        co_await Cooperate();
        while (inputs_.size() == MAX_QUEUED_INPUTS && !failed_.is_raised()) co_await room_.wait();
        // The wait ends on room or on failure, so failure has to be checked again before queueing.
        if (failed_.is_raised()) co_return fail(closed());
        inputs_.push_back(std::move(input));
        work_.wake_all();
        co_return {};
    }

    // placeholder
    Task<> flushed() {
        while (!failure_ && !(idle_ && inputs_.empty() && replies_.empty())) co_await room_.wait();
    }

    TelnetResult<void> resize(WindowSize size) {
        // The size is stored first, whatever the connection's condition. Without an agreement
        // there is nothing to send, and the call succeeds even after a failure.
        auto report = state_.resize(size);
        if (!report) return {};
        if (failed_.is_raised()) return fail(closed());
        try_queue_reply(std::move(*report));
        return {};
    }

    void release() {
        released_ = true;
        work_.wake_all();
    }

    static Task<> run_writer(std::shared_ptr<Connection> self) {
        // The writer stops as soon as a failure is signalled, even in the middle of a write.
        // Holding self keeps the connection alive until then.
        auto written = co_await unless(self->failed_.raised(), self->write_until_released());
        if (written && !*written) self->give_up(lost(written->error()));
    }

private:
    TelnetResult<void> digest(ByteView chunk) {
        auto [data, replies] = state_.receive(chunk);
        // After a failure there is no writer left, so replies would only pile up until they looked
        // like a flood.
        if (failure_) replies.clear();
        for (Bytes& reply : replies) {
            if (try_queue_reply(std::move(reply))) continue;
            give_up({TelnetError::TooManyNegotiations{}});
            return fail(*failure_);
        }
        data_ = std::move(data);
        return {};
    }

    bool try_queue_reply(Bytes reply) {
        if (replies_.size() == MAX_QUEUED_REPLIES) return false;
        replies_.push_back(std::move(reply));
        work_.wake_all();
        return true;
    }

    void give_up(TelnetError error) {
        // The first failure stands. It is stored before the signal is raised, because receive
        // reads failure_ as soon as the signal wakes it.
        if (failed_.is_raised()) return;
        failure_ = std::move(error);
        failed_.raise();
        room_.wake_all();
    }

    Task<IoResult<void>> write_until_released() {
        for (;;) {
            // The order matters: replies overtake input between chunks, and release counts only
            // once both queues are empty.
            if (!replies_.empty()) {
                BRISVANE_CO_TRY(co_await write(take_replies()));
            } else if (!inputs_.empty()) {
                BRISVANE_CO_TRY(co_await write(take_input()));
            } else if (released_) {
                co_return co_await transport_->shutdown_write();
            } else {
                // A queue empties before its last bytes are written, so flushed also needs this
                // flag to know that the write is over.
                idle_ = true;
                room_.wake_all();
                co_await work_.wait();
                idle_ = false;
            }
        }
    }

    Bytes take_replies() {
        Bytes wire;
        for (const Bytes& reply : std::exchange(replies_, {})) append(wire, reply);
        return wire;
    }

    // A paste goes out in chunks, between which replies get their turn. Each is encoded only now, when no
    // reply is waiting, so its line ends follow the mode that the server has been told of.
    Bytes take_input() {
        // These bytes stand for a Break and are replaced when the front of the queue is text.
        Bytes wire{IAC, BRK};
        if (auto* text = std::get_if<Text>(&inputs_.front())) {
            const ByteView rest = ByteView(text->bytes).subspan(text->taken);
            wire = state_.encode_input(rest.first(std::min(rest.size(), CHUNK_SIZE)));
            // This may pass the end, but then the text is dropped below. A text of 40,000 bytes
            // goes as 16,384, 16,384 and 7,232, and one of exactly 16,384 leaves no empty chunk
            // behind.
            text->taken += CHUNK_SIZE;
            if (rest.size() > CHUNK_SIZE) return wire;
        }
        inputs_.pop_front();
        room_.wake_all();
        return wire;
    }

    Task<IoResult<void>> write(Bytes wire) {
        for (ByteView rest = wire; !rest.empty();) {
            // The limit starts anew for each partial write, so a slow server that keeps reading is
            // never taken for a stalled one.
            const auto written = co_await with_time_limit(write_stall_limit_, transport_->write_some(rest));
            if (!written) co_return fail(stalled(write_stall_limit_));
            rest = rest.subspan(BRISVANE_CO_TRY(*written));
        }
        co_return {};
    }

    std::unique_ptr<ByteStream> transport_;
    TelnetState state_;
    Duration write_stall_limit_;

    std::array<std::uint8_t, CHUNK_SIZE> read_buffer_{};
    Bytes data_;

    std::vector<Bytes> replies_;
    std::deque<Input> inputs_;
    WaitList work_;
    WaitList room_;
    /// The writer has nothing in hand.
    bool idle_ = false;
    bool released_ = false;

    Signal failed_;
    std::optional<TelnetError> failure_;
};

TelnetStream start_telnet_stream(std::unique_ptr<ByteStream> transport, std::string_view terminal_type,
                                 WindowSize size, std::chrono::milliseconds write_stall_limit) {
    using Connection = TelnetStream::Connection;
    auto connection = std::make_shared<Connection>(std::move(transport), TelnetState(terminal_type, size),
                                                   write_stall_limit);
    spawn(Connection::run_writer(connection)).detach();
    return TelnetStream(std::move(connection));
}

TelnetStream& TelnetStream::operator=(TelnetStream other) noexcept {
    // The old connection moves into the parameter, whose destructor releases it.
    std::swap(connection_, other.connection_);
    return *this;
}

TelnetStream::~TelnetStream() {
    if (connection_) connection_->release();
}

Task<TelnetResult<ByteView>> TelnetStream::receive() {
    // The task refers to the connection without owning a share of it, so the handle should outlive
    // the task.
    return connection_->receive();
}

Task<TelnetResult<void>> TelnetStream::send_input(Bytes input) {
    return connection_->send(Text{std::move(input)});
}

Task<TelnetResult<void>> TelnetStream::send_break() {
    return connection_->send(Break{});
}

Task<> TelnetStream::flushed() {
    return connection_->flushed();
}

TelnetResult<void> TelnetStream::resize(WindowSize size) {
    return connection_->resize(size);
}

}  // namespace brisvane::telnet

#include "relay.hpp"

#include <algorithm>
#include <deque>

#include "brisvane/base/async/signal.hpp"
#include "brisvane/base/async/strand.hpp"
#include "brisvane/base/async/time.hpp"

namespace brisvane::ssh {
namespace {

constexpr std::size_t READ_BYTES = 32768;
/// Small reads share a block, so that a server cannot make 1 MiB of single bytes cost many times that.
constexpr std::size_t BLOCK_BYTES = 4 * READ_BYTES;

class Relay {
public:
    Relay(ByteStream& socket, SshChannel& channel, ForwardTimeLimits limits)
        : socket_(socket), channel_(channel), limits_(limits) {}

    Task<Result<void, ForwardConnectionError>> run() {
        const auto taking = spawn(take_from_channel());
        auto passing = spawn(pass_to_channel());
        const auto delivery = co_await unless(socket_failed_.raised(), deliver());
        if (delivery == Delivery::Stalled) {
            co_return fail(
                ForwardConnectionError{ForwardConnectionError::LocalNotReading{MAX_WAITING_BYTES}});
        }
        if (delivery == Delivery::Complete) co_await race(passing.join(), linger());
        co_return {};
    }

private:
    enum class Delivery : std::uint8_t { Complete, Failed, Stalled };

    [[nodiscard]] bool is_full() const { return waiting_bytes_ > MAX_WAITING_BYTES; }

    /// At the bound it takes no more, and the channel's window then holds the server back.
    Task<> take_from_channel() {
        Bytes buffer(READ_BYTES);
        for (;;) {
            while (is_full()) co_await changed_.wait();
            const std::size_t room = std::min(buffer.size(), MAX_WAITING_BYTES + 1 - waiting_bytes_);
            const std::size_t count =
                (co_await channel_.read_some(MutableByteView(buffer).first(room))).value_or(0);
            changed_.wake_all();
            if (count == 0) break;
            if (waiting_.empty() || waiting_.back().size() + count > BLOCK_BYTES) waiting_.emplace_back();
            append(waiting_.back(), ByteView(buffer).first(count));
            waiting_bytes_ += count;
        }
        channel_ended_ = true;
    }

    Task<Delivery> deliver() {
        for (;;) {
            while (waiting_.empty() && !channel_ended_) co_await changed_.wait();
            if (waiting_.empty()) break;
            const Bytes block = std::move(waiting_.front());
            waiting_.pop_front();
            for (ByteView rest = block; !rest.empty();) {
                const auto written = co_await write_unless_stalled(rest);
                if (!written) co_return Delivery::Stalled;
                if (!*written) co_return Delivery::Failed;
                rest = rest.subspan(**written);
                waiting_bytes_ -= **written;
                changed_.wake_all();
            }
        }
        co_return co_await socket_.shutdown_write() ? Delivery::Complete : Delivery::Failed;
    }

    Task<std::optional<IoResult<std::size_t>>> write_unless_stalled(ByteView data) {
        auto winner = co_await race(socket_.write_some(data), stall());
        if (winner.index() == 0) co_return std::get<0>(std::move(winner));
        // The system tells of room only when there is plenty, which a slow reader takes long to make.
        co_return co_await with_time_limit({}, socket_.write_some(data));
    }

    Task<> stall() {
        while (!is_full()) co_await changed_.wait();
        co_await sleep_for(limits_.local_stall);
    }

    /// When the server takes no more, only this direction ends: its answer is still delivered.
    Task<> pass_to_channel() {
        Bytes buffer(READ_BYTES);
        for (;;) {
            const auto count = co_await socket_.read_some(buffer);
            if (!count) co_return socket_failed_.raise();
            if (*count == 0) break;
            if (!co_await channel_.write_all(ByteView(buffer).first(*count)))
                co_return co_await discard_input(socket_);
        }
        (void)co_await channel_.shutdown_write();
    }

    Task<> linger() {
        co_await channel_.closed();
        co_await sleep_for(limits_.linger);
    }

    ByteStream& socket_;
    SshChannel& channel_;
    ForwardTimeLimits limits_;
    Signal socket_failed_;

    /// From the channel, for the socket. The count includes the block that is being written.
    std::deque<Bytes> waiting_;
    std::size_t waiting_bytes_ = 0;
    bool channel_ended_ = false;
    WaitList changed_;
};

}  // namespace

Task<Result<void, ForwardConnectionError>> relay_forward_connection(ByteStream& socket, SshChannel& channel,
                                                                    ForwardTimeLimits limits) {
    Relay relay(socket, channel, limits);
    co_return co_await relay.run();
}

Task<> discard_input(ByteStream& socket) {
    Bytes buffer(READ_BYTES);
    while ((co_await socket.read_some(buffer)).value_or(0) > 0) {
    }
}

}  // namespace brisvane::ssh

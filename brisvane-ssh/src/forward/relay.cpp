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

/// Bytes from the channel that wait for the socket. Reads go straight into it.
struct Block {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t filled = 0;
    std::size_t sent = 0;

    [[nodiscard]] bool has_room() const { return filled < BLOCK_BYTES; }
    [[nodiscard]] bool has_unsent() const { return sent < filled; }
    [[nodiscard]] MutableByteView room() const { return {bytes.get() + filled, BLOCK_BYTES - filled}; }
    [[nodiscard]] ByteView unsent() const { return {bytes.get() + sent, filled - sent}; }
};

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
        for (;;) {
            while (is_full()) co_await changed_.wait();
            if (waiting_.empty() || !waiting_.back().has_room()) waiting_.push_back(new_block());
            // The read waits with a view of this block, which `deliver` drops only once it is full.
            Block& block = waiting_.back();
            const std::size_t room = std::min(block.room().size(), MAX_WAITING_BYTES + 1 - waiting_bytes_);
            const std::size_t count = (co_await channel_.read_some(block.room().first(room))).value_or(0);
            changed_.wake_all();
            if (count == 0) break;
            block.filled += count;
            waiting_bytes_ += count;
        }
        channel_ended_ = true;
    }

    Task<Delivery> deliver() {
        for (;;) {
            // The block that the channel is being read into stays until it is full.
            while (!waiting_.empty() && !waiting_.front().has_unsent() &&
                   (!waiting_.front().has_room() || channel_ended_)) {
                spare_ = std::move(waiting_.front());
                waiting_.pop_front();
            }
            if (waiting_.empty() || !waiting_.front().has_unsent()) {
                if (channel_ended_) co_return co_await shut_down_socket();
                co_await changed_.wait();
                continue;
            }
            Block& block = waiting_.front();
            const auto written = co_await write_unless_stalled(block.unsent());
            if (!written) co_return Delivery::Stalled;
            if (!*written) co_return Delivery::Failed;
            block.sent += **written;
            waiting_bytes_ -= **written;
            changed_.wake_all();
        }
    }

    Task<Delivery> shut_down_socket() {
        co_return co_await socket_.shutdown_write() ? Delivery::Complete : Delivery::Failed;
    }

    /// The last block delivered is used again: its memory is in the cache.
    Block new_block() {
        Block block = std::exchange(spare_, {});
        if (!block.bytes) block.bytes = std::make_unique_for_overwrite<std::uint8_t[]>(BLOCK_BYTES);
        block.filled = block.sent = 0;
        return block;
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

    /// From the channel, for the socket. The count includes what is being written.
    std::deque<Block> waiting_;
    std::size_t waiting_bytes_ = 0;
    Block spare_;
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

#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "brisvane/base/async/wait_list.hpp"
#include "brisvane/ssh/shell.hpp"

namespace brisvane::ssh {

/// How much the server may send on a channel beyond what has been read.
inline constexpr std::uint32_t CHANNEL_WINDOW_BYTES = 2U << 20;
inline constexpr std::uint32_t MAX_CHANNEL_PACKET_BYTES = 32U << 10;

/// Emptied chunks, kept for the next data. Without them the heap would grow and shrink with every burst.
using SpareChunks = std::vector<Bytes>;

/// Received bytes in order. Small packets share a chunk, so that its memory stays close to its size.
class Inbox {
public:
    void push(ByteView data, SpareChunks& spares);
    /// Moves as much as fits into the buffer and gives the amount.
    std::size_t read(MutableByteView buffer, SpareChunks& spares);
    /// Puts the oldest bytes, at most 64 KiB, into `chunk`, whose memory is kept for later data. The inbox
    /// must not be empty.
    void pop_chunk(Bytes& chunk, SpareChunks& spares);

    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] bool empty() const { return size_ == 0; }

private:
    std::deque<Bytes> chunks_;
    /// How much of the first chunk has been read.
    std::size_t offset_ = 0;
    std::size_t size_ = 0;
};

/// One channel, as the multiplexer keeps it and its user reads it.
struct ChannelState {
    struct Reply {
        bool granted;
        /// How much was unread when the reply came.
        std::size_t bytes_before;
    };

    std::uint32_t id = 0;
    /// Known once the channel is open.
    std::optional<std::uint32_t> remote_id;
    std::optional<ChannelOpenFailureReason> refusal;
    /// Its user is gone; it lingers until the server has closed it too.
    bool released = false;

    std::uint64_t send_window = 0;
    std::uint32_t max_packet = 0;
    bool eof_sent = false;
    bool close_sent = false;

    Inbox inbox;
    /// Whether the error stream goes into the inbox too, or is dropped.
    bool keeps_error_stream = false;
    /// Read, but not yet given back to the server's window.
    std::size_t consumed = 0;
    bool eof_received = false;
    bool close_received = false;
    ShellExit exit;
    /// The answer to the one request that may be waiting.
    std::optional<Reply> reply;

    /// Woken by every change above, and by the end of the connection.
    WaitList changed;

    [[nodiscard]] bool has_exited() const { return exit.status || exit.signal; }
};

}  // namespace brisvane::ssh

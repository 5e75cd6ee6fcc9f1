#pragma once

#include "connection/multiplexer.hpp"

namespace brisvane::ssh {

/// The user's hold on a channel. It keeps the connection alive, and closes the channel when it is dropped.
class ChannelLease {
public:
    /// Asks for a channel; `opened` waits for the answer.
    ChannelLease(std::shared_ptr<Multiplexer> multiplexer, std::string_view type, ByteView arguments);
    /// Takes a channel that the server opened.
    ChannelLease(std::shared_ptr<Multiplexer> multiplexer, std::shared_ptr<ChannelState> state)
        : multiplexer_(std::move(multiplexer)), state_(std::move(state)) {}
    ChannelLease(const ChannelLease&) = delete;
    ChannelLease& operator=(const ChannelLease&) = delete;
    ~ChannelLease() { multiplexer_->release(*state_); }

    [[nodiscard]] ChannelState& state() const { return *state_; }
    [[nodiscard]] const std::optional<DisconnectReason>& end_reason() const {
        return multiplexer_->end_reason();
    }
    /// Whether the server closed the channel or the connection ended.
    [[nodiscard]] bool is_over() const { return state_->close_received || end_reason(); }

    /// The server's refusal, or nothing when the channel is open. Fails with `Disconnected`.
    Task<SshResult<std::optional<ChannelOpenFailureReason>>> opened();

    /// The reply, if one is wanted, appears in the state.
    void send_request(std::string_view name, bool wants_reply, ByteView arguments);
    void send_eof();

    /// Puts the oldest of what is unread, of which there must be some, into `chunk`, whose memory carries
    /// later data.
    void read_chunk(Bytes& chunk) { multiplexer_->read_chunk(*state_, chunk); }
    Task<IoResult<std::size_t>> read_some(MutableByteView buffer);
    Task<IoResult<std::size_t>> write_some(ByteView data);
    /// Sends as much as the window and the transport take at once, and gives the amount.
    std::size_t write_now(ByteView data);
    [[nodiscard]] IoResult<void> check_writable() const;

private:
    std::size_t send_packet(ByteView data);
    [[nodiscard]] IoError connection_ended() const;

    std::shared_ptr<Multiplexer> multiplexer_;
    std::shared_ptr<ChannelState> state_;
};

}  // namespace brisvane::ssh

#pragma once

#include <deque>
#include <functional>
#include <map>

#include "brisvane/base/async/time.hpp"
#include "connection/channel_state.hpp"
#include "connection/remote_forward.hpp"
#include "connection/transport.hpp"

namespace brisvane::ssh {

/// The connection protocol (RFC 4254) over an authenticated transport. Its one task reads every message as it
/// comes and never waits for a channel's user: what the users need is put into their records, and they are
/// woken.
class Multiplexer {
public:
    struct Keepalive {
        Duration interval;
        unsigned count_max;
    };
    /// Gets the body of the server's success, or nothing for its refusal. It must not own the multiplexer.
    using ReplyHandler = std::move_only_function<void(std::optional<ByteView>)>;

    Multiplexer(std::unique_ptr<Transport> transport, Offer offer, PublicKey host_key, Keepalive keepalive);
    Multiplexer(const Multiplexer&) = delete;
    Multiplexer& operator=(const Multiplexer&) = delete;

    [[nodiscard]] const ConnectionDetails& details() const { return details_; }
    [[nodiscard]] const std::optional<DisconnectReason>& end_reason() const { return end_reason_; }
    Wakeup ending() { return ending_.wait(); }
    Task<> disconnect();

    /// Does nothing once the connection has ended.
    void send(MessageType type, ByteView head, ByteView tail = {});
    [[nodiscard]] bool has_room() const { return transport_->has_room(); }
    Wakeup room() { return transport_->room(); }
    void send_global_request(std::string_view name, ByteView arguments, ReplyHandler on_reply);

    /// Asks for a channel. Every channel is released in the end, in whatever state it is.
    std::shared_ptr<ChannelState> open_channel(std::string_view type, ByteView arguments);
    void release(ChannelState& channel);
    /// These take from the channel's inbox, and let the server send as much again.
    std::size_t read(ChannelState& channel, MutableByteView buffer);
    /// Reads into `chunk`, whose memory carries later data.
    void read_chunk(ChannelState& channel, Bytes& chunk);

    /// From now until it is removed, the server's channels for the forward's address and port go to its
    /// arrivals.
    void add_forward(std::shared_ptr<RemoteForward> forward) { forwards_.push_back(std::move(forward)); }
    void remove_forward(RemoteForward& forward);

    /// The types of the channels that the server opened and that were refused, each once, in the order
    /// first seen. A type that we do not know is "unknown", so the list stays short.
    [[nodiscard]] const std::vector<std::string>& refused_channel_types() const {
        return refused_channel_types_;
    }

private:
    Task<> run();
    Task<DisconnectReason> read_messages();
    Task<DisconnectReason> keep_alive();
    void mark_ended(DisconnectReason reason);

    SshResult<void> handle(Message message);
    [[nodiscard]] SshResult<void> check_rekey_offer(ByteView server_init) const;
    SshResult<void> check_new_keys();
    void handle_global_reply(Message message);
    void handle_channel_open(ByteReader& reader);
    void note_refused_channel(std::string_view type);
    void handle_channel_message(ChannelState& channel, MessageType type, ByteReader& reader);
    void handle_channel_request(ChannelState& channel, ByteReader& reader);
    void receive_data(ChannelState& channel, ByteView data, bool wanted);
    void consume(ChannelState& channel, std::size_t count);

    std::shared_ptr<ChannelState> add_channel();
    void send_close(ChannelState& channel);
    [[nodiscard]] RemoteForward* find_forward(std::string_view address, std::uint32_t port) const;

    std::unique_ptr<Transport> transport_;
    const Offer offer_;
    const PublicKey host_key_;
    ConnectionDetails details_;

    const Keepalive keepalive_;
    /// When the server was last heard or last asked for a sign of life.
    Instant quiet_since_ = Clock::now();
    unsigned unanswered_keepalives_ = 0;

    std::map<std::uint32_t, std::shared_ptr<ChannelState>> channels_;
    std::uint32_t next_channel_id_ = 0;
    SpareChunks spare_chunks_;
    std::vector<std::shared_ptr<RemoteForward>> forwards_;
    /// The server answers global requests in their order.
    std::deque<ReplyHandler> awaited_replies_;
    std::vector<std::string> refused_channel_types_;

    std::optional<DisconnectReason> end_reason_;
    WaitList ending_;
    TaskHandle<> task_;
};

}  // namespace brisvane::ssh

/*
 * Runs channels, global requests and remote forwards over one transport. `run` races the reader
 * against the keepalive timer, and whichever finishes first supplies the reason for the end. The
 * reader passes its messages to `handle`, which updates a channel's record and wakes those who
 * wait on it, while users call `open_channel`, `read` and `release` from their side. Once
 * `end_reason_` is set, `send` drops what it is given. A channel stays in `channels_` until the
 * server closes or refuses it, so that its number is not given out again too early.
 */
#include "connection/multiplexer.hpp"

#include <algorithm>

#include <fmt/core.h>

#include "brisvane/base/sanitize.hpp"
#include "brisvane/base/scope_exit.hpp"
#include "brisvane/base/text.hpp"

namespace brisvane::ssh {

namespace {

constexpr std::uint32_t DISCONNECT_BY_APPLICATION = 11;
// Bounds the wait in `disconnect`, so a server that stops reading cannot hold up the close.
constexpr std::chrono::seconds GOODBYE_TIME_LIMIT{1};

/// The window is widened in steps of this size: few messages, and yet the server seldom has to wait.
constexpr std::size_t WINDOW_STEP_BYTES = CHANNEL_WINDOW_BYTES / 8;
/// Some servers overrun the window by a packet or two.
constexpr std::size_t MAX_UNREAD_BYTES = CHANNEL_WINDOW_BYTES + 4 * MAX_CHANNEL_PACKET_BYTES;
/// How many connections of a remote forward may wait to be accepted.
constexpr std::size_t MAX_ARRIVALS = 512;

// The values go on the wire through `fields` as 32-bit numbers. They count on from 1, so
// `ResourceShortage` is 4, and the order of the names must not change.
enum class OpenFailureCode : std::uint32_t { Prohibited = 1, ConnectFailed, UnknownType, ResourceShortage };

ChannelOpenFailureReason read_refusal(ByteReader& reader) {
    using R = ChannelOpenFailureReason;
    const std::uint32_t code = reader.u32();
    std::string text(trim(sanitize_remote_line(reader.string())));
    // The enum has a fixed underlying type, so any 32-bit code can be cast to it. A code such as 7
    // matches no case and becomes `Other`, with its number kept.
    switch (OpenFailureCode{code}) {
        case OpenFailureCode::Prohibited: return {R::AdministrativelyProhibited{}, std::move(text)};
        case OpenFailureCode::ConnectFailed: return {R::ConnectFailed{}, std::move(text)};
        case OpenFailureCode::UnknownType: return {R::UnknownChannelType{}, std::move(text)};
        case OpenFailureCode::ResourceShortage: return {R::ResourceShortage{}, std::move(text)};
    }
    return {R::Other{code, std::move(text)}};
}

/// Reads the three numbers with which the server describes its end of a channel. A channel keeps them only
/// if all three are there.
void read_remote_end(ByteReader& reader, ChannelState& channel) {
    const std::uint32_t id = reader.u32();
    const std::uint32_t window = reader.u32();
    const std::uint32_t max_packet = reader.u32();
    if (!reader.ok()) return;
    channel.remote_id = id;
    channel.send_window = window;
    // A stated size of 0 becomes 1, so the stored limit is never zero, and a larger one than we
    // use ourselves is cut down.
    channel.max_packet = std::clamp(max_packet, 1U, MAX_CHANNEL_PACKET_BYTES);
}

// A name on the list passes unchanged. Any other, such as `USR2`, is the server's own text, so it
// is quoted inside `Custom(...)` and sanitized.
std::string signal_name(std::string_view name) {
    constexpr std::array<std::string_view, 12> STANDARD{"ABRT", "ALRM", "FPE",  "HUP",  "ILL",  "INT",
                                                        "KILL", "PIPE", "QUIT", "SEGV", "TERM", "USR1"};
    if (std::ranges::count(STANDARD, name) > 0) return std::string(name);
    return sanitize_remote_line(fmt::format("Custom({})", quote(name)));
}

// An error that already describes a disconnection gives its own reason. Any other is kept whole
// inside `Failed`, so that its details are not lost.
DisconnectReason reason_for(const SshError& error) {
    if (const auto* ended = std::get_if<SshError::Disconnected>(&error.value)) return ended->reason;
    return {DisconnectReason::Failed{std::make_shared<const SshError>(error)}};
}

}  // namespace

// Members are built in the order of their declaration: `transport_` before `details_`, which asks
// it, and `task_` last, so that `run` finds everything else in place when it is spawned. A new
// member that `run` uses belongs above `task_`.
Multiplexer::Multiplexer(std::unique_ptr<Transport> transport, Offer offer, PublicKey host_key,
                         Keepalive keepalive)
    : transport_(std::move(transport)),
      offer_(std::move(offer)),
      host_key_(std::move(host_key)),
      details_(transport_->details()),
      keepalive_(keepalive),
      task_(spawn(run())) {}

Task<> Multiplexer::run() {
    auto end = co_await race(read_messages(), keep_alive());
    // Both sides of the race give a `DisconnectReason`, so the variant holds the same type twice
    // and `visit` takes out whichever is set. The end is marked before the transport closes, so
    // that those who are woken find the reason.
    mark_ended(std::visit([](DisconnectReason& reason) { return std::move(reason); }, end));
    transport_->close();
}

Task<DisconnectReason> Multiplexer::read_messages() {
    for (;;) {
        const auto message = co_await transport_->receive();
        if (!message) co_return reason_for(message.error());
        // Any message proves that the server is alive, not just the reply to a keepalive.
        quiet_since_ = Clock::now();
        unanswered_keepalives_ = 0;
        if (const auto handled = handle(*message); !handled) co_return reason_for(handled.error());
    }
}

// Counts silent intervals. With an interval of 15 seconds and a `count_max` of 3, a silent server
// is asked at about 15, 30 and 45 seconds, and the connection ends at 60. With a `count_max` of 0
// it ends at 15 seconds without a question.
Task<DisconnectReason> Multiplexer::keep_alive() {
    // An interval of zero or less turns keepalives off. This side must then not finish, or it
    // would win the race and end the connection.
    if (keepalive_.interval <= Duration::zero()) co_await never();
    for (;;) {
        const Instant since = quiet_since_;
        co_await sleep_until(since + keepalive_.interval);
        // Something was heard during the sleep, so the interval starts again from that moment.
        if (quiet_since_ != since) continue;
        if (unanswered_keepalives_ == keepalive_.count_max) break;
        ++unanswered_keepalives_;
        quiet_since_ = Clock::now();
        // The reply itself does not matter, since `read_messages` resets the count for a refusal
        // as well. The empty handler still has to take its place in the queue, or later replies
        // would go to the wrong requests.
        send_global_request("keepalive@openssh.com", {}, [](std::optional<ByteView> /*reply*/) {});
    }
    if (transport_->is_exchanging_keys()) co_return DisconnectReason{DisconnectReason::InactivityTimeout{}};
    co_return DisconnectReason{DisconnectReason::KeepaliveTimeout{}};
}

Task<> Multiplexer::disconnect() {
    // The message has to go out before the end is marked, because `send` does nothing afterwards.
    send(MessageType::Disconnect, fields(DISCONNECT_BY_APPLICATION, "", "en"));
    mark_ended({DisconnectReason::ClosedByClient{}});
    // The guard also does its work if this coroutine is destroyed while it waits for the flush.
    const ScopeExit close([this] {
        task_.abort();
        transport_->close();
    });
    co_await with_time_limit(GOODBYE_TIME_LIMIT, transport_->flushed());
}

// The first reason wins, and later calls do nothing. It is set before anyone is woken or any
// handler runs, so a handler that sends another global request is answered at once and does not
// join the queue that is being emptied.
void Multiplexer::mark_ended(DisconnectReason reason) {
    if (end_reason_) return;
    end_reason_ = std::move(reason);
    for (const auto& [id, channel] : channels_) channel->changed.wake_all();
    for (const auto& forward : forwards_) forward->changed.wake_all();
    // Whoever waits for a reply learns of the end by it.
    for (ReplyHandler& handler : std::exchange(awaited_replies_, {})) handler(std::nullopt);
    ending_.wake_all();
}

void Multiplexer::send(MessageType type, ByteView head, ByteView tail) {
    if (!end_reason_) transport_->send(type, head, tail);
}

// Always asks for a reply, so that requests and queued handlers stay paired one to one. After the
// end, the handler runs inside this call, before it returns.
void Multiplexer::send_global_request(std::string_view name, ByteView arguments, ReplyHandler on_reply) {
    if (end_reason_) return on_reply(std::nullopt);
    send(MessageType::GlobalRequest, fields(name, true), arguments);
    awaited_replies_.push_back(std::move(on_reply));
}

// A failure returned from here ends the whole connection. Most cases read their fields without
// checking, and the test of `reader` after the switch catches a message that was too short.
SshResult<void> Multiplexer::handle(Message message) {
    ByteReader reader(message.body);
    switch (message.type) {
        case MessageType::KeyExchangeInit: return check_rekey_offer(message.body);
        case MessageType::NewKeys: return check_new_keys();
        case MessageType::ExtensionInfo: break;
        case MessageType::RequestSuccess:
        case MessageType::RequestFailure: handle_global_reply(message); break;
        case MessageType::GlobalRequest:
            // No global request of the server is carried out. One that wants a reply is refused,
            // and the others are passed over.
            reader.string();
            if (reader.u8() != 0) send(MessageType::RequestFailure, {});
            break;
        case MessageType::ChannelOpen: handle_channel_open(reader); break;
        default: {
            if (message.type < MessageType::ChannelOpen) return bad_message(message.type);
            const std::uint32_t id = reader.u32();
            if (!reader.ok()) return bad_message(message.type);
            // Some servers still speak of a channel that they have closed.
            const auto found = channels_.find(id);
            if (found == channels_.end()) break;
            // Our own pointer keeps the record alive: a close or a refusal erases it from the map,
            // and it is still used below.
            const std::shared_ptr<ChannelState> channel = found->second;
            // The two answers to an open are valid only while `remote_id` is unset, and the other
            // messages only once it is set. Data before the confirmation gives false and false, a
            // second confirmation true and true, and both are errors. The handlers rely on this
            // when they use `*channel.remote_id`.
            const bool answers_open = message.type <= MessageType::ChannelOpenFailure;
            if (answers_open == channel->remote_id.has_value()) return bad_message(message.type);
            handle_channel_message(*channel, message.type, reader);
            channel->changed.wake_all();
            // What is measured here is the unread data, not the window that the server has left.
            if (channel->inbox.size() > MAX_UNREAD_BYTES) {
                return fail(SshError{SshError::Protocol{std::string(WINDOW_OVERRUN_TEXT)}});
            }
        }
    }
    if (!reader.ok()) return bad_message(message.type);
    return {};
}

SshResult<void> Multiplexer::check_rekey_offer(ByteView server_init) const {
    auto checked = check_common_algorithms(offer_, server_init);
    if (checked) return {};
    const auto* classical = std::get_if<SshError::PostQuantumUnsupported>(&checked.error().value);
    // Any other failure is passed on as it is. So is an empty list, because the reason below needs
    // a name to show.
    if (classical == nullptr || classical->theirs.empty()) return checked;
    return disconnected({DisconnectReason::RekeyNotPostQuantum{classical->theirs.front()}});
}

// Compares the new keys with the last accepted ones. A connection that began with a classical
// exchange may stay with one, but once it has moved to a post-quantum exchange it may not go back.
// `details_` is replaced last, so a rejected exchange leaves it unchanged.
SshResult<void> Multiplexer::check_new_keys() {
    ConnectionDetails next = transport_->details();
    if (is_post_quantum(details_.key_exchange) && !is_post_quantum(next.key_exchange)) {
        return disconnected({DisconnectReason::RekeyNotPostQuantum{next.key_exchange}});
    }
    const PublicKey key = BRISVANE_TRY(transport_->host_key());
    // Keys of different types are also unequal, so the type has to be compared first to get its
    // own reason.
    if (key.type() != host_key_.type()) {
        return disconnected({DisconnectReason::RekeyHostKeyTypeChanged{std::string(host_key_.type()),
                                                                       std::string(key.type())}});
    }
    if (key != host_key_) return disconnected({DisconnectReason::RekeyHostKeyChanged{}});
    details_ = std::move(next);
    return {};
}

// Replies carry no number and are matched by order alone. One that nobody awaits is dropped.
void Multiplexer::handle_global_reply(Message message) {
    if (awaited_replies_.empty()) return;
    // The handler leaves the queue before it runs, because it may send a request itself, as
    // `take_reply` does when it cancels a forward.
    ReplyHandler handler = std::move(awaited_replies_.front());
    awaited_replies_.pop_front();
    handler(message.type == MessageType::RequestSuccess ? std::optional(message.body) : std::nullopt);
}

void Multiplexer::handle_channel_open(ByteReader& reader) {
    const std::string_view type = reader.string();
    ChannelState offered;
    read_remote_end(reader, offered);

    RemoteForward* forward = nullptr;
    if (type == "forwarded-tcpip") {
        const std::string_view address = reader.string();
        forward = find_forward(address, reader.u32());
    }
    // A short message gets no answer here, since `handle` checks the same reader next and ends the
    // connection. Past this point `offered.remote_id` is set.
    if (!reader.ok()) return;
    if (forward == nullptr) note_refused_channel(type);
    // A full queue is refused as a shortage and is not noted among the refused types, since its
    // forward does exist.
    if (forward == nullptr || forward->arrivals.size() == MAX_ARRIVALS) {
        const auto code =
            forward == nullptr ? OpenFailureCode::Prohibited : OpenFailureCode::ResourceShortage;
        return send(MessageType::ChannelOpenFailure, fields(*offered.remote_id, code, "", ""));
    }

    const auto channel = add_channel();
    // The whole record is overwritten next, so the number from `add_channel` has to be carried
    // over. It must equal the map key, by which the channel is later erased.
    offered.id = channel->id;
    *channel = std::move(offered);
    send(MessageType::ChannelOpenConfirmation,
         fields(*channel->remote_id, channel->id, CHANNEL_WINDOW_BYTES, MAX_CHANNEL_PACKET_BYTES));
    forward->arrivals.push_back(channel);
    forward->changed.wake_all();
}

void Multiplexer::note_refused_channel(std::string_view type) {
    constexpr std::array<std::string_view, 7> KNOWN{"session",
                                                    "x11",
                                                    "direct-tcpip",
                                                    "forwarded-tcpip",
                                                    "auth-agent@openssh.com",
                                                    "direct-streamlocal@openssh.com",
                                                    "forwarded-streamlocal@openssh.com"};
    // Seven known names and `unknown` limit the list to eight entries, whatever types the server
    // tries.
    const std::string_view name = std::ranges::count(KNOWN, type) > 0 ? type : "unknown";
    if (std::ranges::count(refused_channel_types_, name) == 0) refused_channel_types_.emplace_back(name);
}

void Multiplexer::handle_channel_message(ChannelState& channel, MessageType type, ByteReader& reader) {
    switch (type) {
        case MessageType::ChannelOpenConfirmation:
            read_remote_end(reader, channel);
            // The channel was released before the server had named its end, when `release` could
            // not yet send a close. It is sent now.
            if (channel.released && channel.remote_id) send_close(channel);
            break;
        case MessageType::ChannelOpenFailure:
            channel.refusal = read_refusal(reader);
            channels_.erase(channel.id);
            break;
        case MessageType::ChannelWindowAdjust: channel.send_window += reader.u32(); break;
        case MessageType::ChannelData: receive_data(channel, reader.blob(), true); break;
        case MessageType::ChannelExtendedData:
            // The code for the kind of data is skipped, so all extended data counts as the error
            // stream.
            reader.u32();
            receive_data(channel, reader.blob(), channel.keeps_error_stream);
            break;
        case MessageType::ChannelEof: channel.eof_received = true; break;
        case MessageType::ChannelClose:
            channel.close_received = true;
            // Answers the server's close unless ours has already gone out. With both sent, the
            // number may be used again.
            send_close(channel);
            channels_.erase(channel.id);
            break;
        case MessageType::ChannelRequest: handle_channel_request(channel, reader); break;
        default:
            // The first reply is kept, together with the number of bytes then unread, which marks
            // where in the data it came.
            if (!channel.reply) channel.reply = {type == MessageType::ChannelSuccess, channel.inbox.size()};
    }
}

void Multiplexer::handle_channel_request(ChannelState& channel, ByteReader& reader) {
    const std::string_view name = reader.string();
    const bool wants_reply = reader.u8() != 0;
    if (name == "exit-status") {
        const std::uint32_t status = reader.u32();
        if (reader.ok()) channel.exit.status = status;
    } else if (name == "exit-signal") {
        const std::string_view signal = reader.string();
        if (reader.ok()) channel.exit.signal = signal_name(signal);
    } else if (wants_reply && !channel.close_sent) {
        // After our close nothing more is sent for the channel, a rule that `consume` keeps too.
        send(MessageType::ChannelFailure, fields(*channel.remote_id));
    }
}

void Multiplexer::receive_data(ChannelState& channel, ByteView data, bool wanted) {
    if (wanted && !channel.released) {
        channel.inbox.push(data, spare_chunks_);
    } else {
        // Data that nobody wants counts as read at once. Otherwise an ignored error stream would
        // use up the window that it shares with the normal output, and the channel would stall.
        consume(channel, data.size());
    }
}

std::size_t Multiplexer::read(ChannelState& channel, MutableByteView buffer) {
    const std::size_t count = channel.inbox.read(buffer, spare_chunks_);
    // The window reopens as the user reads, so a slow reader slows the server down.
    consume(channel, count);
    return count;
}

void Multiplexer::read_chunk(ChannelState& channel, Bytes& chunk) {
    channel.inbox.pop_chunk(chunk, spare_chunks_);
    consume(channel, chunk.size());
}

// Gathers read bytes until they make up a step, then grants them all in one message. If the step
// were 256 KiB, reads of 100 KiB would bring the sum to 100, 200 and 300, and the third would
// grant 300 KiB and start again from 0.
void Multiplexer::consume(ChannelState& channel, std::size_t count) {
    channel.consumed += count;
    if (channel.consumed < WINDOW_STEP_BYTES || channel.close_sent) return;
    send(MessageType::ChannelWindowAdjust, fields(*channel.remote_id, std::exchange(channel.consumed, 0)));
}

// Numbers wrap to 0 after the largest 32-bit value, and those still in the map are skipped.
std::shared_ptr<ChannelState> Multiplexer::add_channel() {
    while (channels_.contains(next_channel_id_)) ++next_channel_id_;
    auto channel = std::make_shared<ChannelState>();
    channel->id = next_channel_id_++;
    channels_.emplace(channel->id, channel);
    return channel;
}

// Returns before the server has answered. The answer shows up in the record as `remote_id` or
// `refusal`, and `changed` is woken.
std::shared_ptr<ChannelState> Multiplexer::open_channel(std::string_view type, ByteView arguments) {
    auto channel = add_channel();
    send(MessageType::ChannelOpen, fields(type, channel->id, CHANNEL_WINDOW_BYTES, MAX_CHANNEL_PACKET_BYTES),
         arguments);
    return channel;
}

// Drops the unread data and has later data discarded. The record stays in the map until the server
// answers, and a channel that is not yet confirmed is closed when its confirmation comes.
void Multiplexer::release(ChannelState& channel) {
    channel.released = true;
    channel.inbox = {};
    if (channel.remote_id) send_close(channel);
}

// May be called repeatedly, as the close goes out once. The caller must know that `remote_id` is
// set.
void Multiplexer::send_close(ChannelState& channel) {
    if (!std::exchange(channel.close_sent, true)) send(MessageType::ChannelClose, fields(*channel.remote_id));
}

// Closes the connections that nobody accepted. A second call for the same forward finds nothing
// left to do, but the caller must hold its own pointer, since the list may have the last other
// one.
void Multiplexer::remove_forward(RemoteForward& forward) {
    for (const auto& channel : std::exchange(forward.arrivals, {})) release(*channel);
    std::erase_if(forwards_, [&](const auto& candidate) { return candidate.get() == &forward; });
}

// An exact port wins. Suppose `localhost` has one forward on 8080 and one whose port is still 0: a
// connection for 8080 goes to the first and one for 9000 to the second. With two ports still at 0,
// the one for 9000 matches neither and is refused.
RemoteForward* Multiplexer::find_forward(std::string_view address, std::uint32_t port) const {
    // A connection may come before the reply that names the port, and is then matched if there is no doubt.
    std::vector<RemoteForward*> without_port;
    for (const auto& forward : forwards_) {
        if (forward->bind_address != address) continue;
        if (forward->port == 0) {
            without_port.push_back(forward.get());
        } else if (forward->port == port) {
            return forward.get();
        }
    }
    return without_port.size() == 1 ? without_port.front() : nullptr;
}

}  // namespace brisvane::ssh

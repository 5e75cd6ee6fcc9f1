/*
 * Turns reads, writes and requests on one channel into calls on the shared multiplexer. Where the
 * state gives no answer yet, the coroutines wait on `changed` and test again in a loop, since a
 * wake does not say what has changed.
 */
#include "connection/channel_lease.hpp"

#include <algorithm>

namespace brisvane::ssh {

// The second initializer uses the member because the parameter has been moved from; `multiplexer_`
// must stay declared before `state_`.
ChannelLease::ChannelLease(std::shared_ptr<Multiplexer> multiplexer, std::string_view type,
                           ByteView arguments)
    : multiplexer_(std::move(multiplexer)), state_(multiplexer_->open_channel(type, arguments)) {}

Task<SshResult<std::optional<ChannelOpenFailureReason>>> ChannelLease::opened() {
    while (!state_->remote_id && !state_->refusal) {
        if (end_reason()) co_return disconnected(*end_reason());
        co_await state_->changed.wait();
    }
    co_return state_->refusal;
}

void ChannelLease::send_request(std::string_view name, bool wants_reply, ByteView arguments) {
    // Clears the previous answer, which a waiter would otherwise take for the new one.
    if (wants_reply) state_->reply.reset();
    if (!is_over())
        multiplexer_->send(MessageType::ChannelRequest, fields(*state_->remote_id, name, wants_reply),
                           arguments);
}

void ChannelLease::send_eof() {
    // The flag is set even if the channel is over and nothing is sent, so later writes fail.
    if (!std::exchange(state_->eof_sent, true) && !is_over())
        multiplexer_->send(MessageType::ChannelEof, fields(*state_->remote_id));
}

Task<IoResult<std::size_t>> ChannelLease::read_some(MutableByteView buffer) {
    co_await Cooperate();
    // Unread bytes come first, even after a close or a lost connection. Only then does 0 mark the
    // end.
    while (state_->inbox.empty()) {
        if (state_->eof_received || state_->close_received) co_return 0;
        if (end_reason()) co_return fail(connection_ended());
        co_await state_->changed.wait();
    }
    co_return multiplexer_->read(*state_, buffer);
}

Task<IoResult<std::size_t>> ChannelLease::write_some(ByteView data) {
    co_await Cooperate();
    for (bool had_its_wait = false;;) {
        // Checked again after each wait, during which the channel may have closed.
        BRISVANE_CO_TRY(check_writable());
        if (data.empty()) co_return 0;
        if (state_->send_window == 0) {
            co_await state_->changed.wait();
        } else if (multiplexer_->has_room()) {
            co_return write_now(data);
        } else if (had_its_wait) {
            // Each writer that waited gets a packet in, or the first one woken would starve the others.
            co_return send_packet(data);
        } else {
            co_await multiplexer_->room();
            had_its_wait = true;
        }
    }
}

std::size_t ChannelLease::write_now(ByteView data) {
    std::size_t sent = 0;
    while (sent < data.size() && state_->send_window > 0 && multiplexer_->has_room())
        sent += send_packet(data.subspan(sent));
    return sent;
}

std::size_t ChannelLease::send_packet(ByteView data) {
    // With 100000 bytes, a window of 50000 and packets of 32768, the first packet takes 32768 and
    // leaves 17232 for the second. `write_now` then stops and gives 50000.
    const auto count = std::min<std::uint64_t>({data.size(), state_->send_window, state_->max_packet});
    state_->send_window -= count;
    multiplexer_->send(MessageType::ChannelData, fields(*state_->remote_id, count), data.first(count));
    return count;
}

IoResult<void> ChannelLease::check_writable() const {
    if (state_->close_received || state_->eof_sent)
        return fail(IoError{IoErrorKind::BrokenPipe, std::string(CHANNEL_CLOSED_TEXT)});
    if (end_reason()) return fail(connection_ended());
    return {};
}

IoError ChannelLease::connection_ended() const {
    return {IoErrorKind::ConnectionAborted, describe(*end_reason())};
}

}  // namespace brisvane::ssh

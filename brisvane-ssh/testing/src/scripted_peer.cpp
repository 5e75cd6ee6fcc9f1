/*
 * Plays the server's side of a connection by sending and awaiting single messages. Waiting goes
 * through `receive`, which logs the end of the connection, closes the socket and then suspends its
 * caller for good, so scripts need no error paths. Channel messages carry the number that
 * `accept_channel` stored, so a channel has to be accepted first.
 */
#include "brisvane/ssh/testing/scripted_peer.hpp"

#include "connection/channel_state.hpp"
#include "host_key.hpp"

namespace brisvane::ssh {

void ScriptedPeer::send_output(std::string_view text) {
    // Two and a half packets of text go out as three messages; an empty text sends none.
    for (std::size_t sent = 0; sent < text.size(); sent += MAX_CHANNEL_PACKET_BYTES) {
        send_to_channel(MessageType::ChannelData, fields(text.substr(sent, MAX_CHANNEL_PACKET_BYTES)));
    }
}

Task<Message> ScriptedPeer::receive() {
    const auto message = co_await transport_.receive();
    if (message) co_return *message;
    note("end: " + describe(message.error()));
    co_await cut();
    co_return co_await never<Message>();
}

Task<Bytes> ScriptedPeer::expect(MessageType type) {
    for (;;) {
        const Message message = co_await receive();
        if (message.type == type) co_return to_bytes(message.body);
    }
}

void ScriptedPeer::accept_channel(ByteView request) {
    ByteReader reader(request);
    reader.string();
    channel_ = reader.u32();
    // The client's number serves as the server's number for the channel too.
    send_to_channel(MessageType::ChannelOpenConfirmation,
                    fields(channel_, CHANNEL_WINDOW_BYTES, MAX_CHANNEL_PACKET_BYTES));
}

Task<> ScriptedPeer::accept_session(unsigned requests) {
    accept_channel(co_await expect(MessageType::ChannelOpen));
    for (; requests > 0; --requests) {
        co_await expect(MessageType::ChannelRequest);
        send_to_channel(MessageType::ChannelSuccess);
    }
}

void ScriptedPeer::rekey(const Rekey& changes) {
    set_algorithms(session_, SSH_OPTIONS_KEY_EXCHANGE, changes.key_exchanges);
    set_algorithms(session_, SSH_OPTIONS_HOSTKEYS, changes.host_key_algorithms);
    if (changes.new_ed25519_key)
        brisvane_serve_with_key(session_, generate_host_key(SSH_KEYTYPE_ED25519).get());
    // Comes last, so that the new exchange finds the changes above.
    brisvane_wear_out_keys(session_);
}

Task<> ScriptedPeer::cut() {
    // Closing first could lose messages that are still queued.
    co_await transport_.flushed();
    transport_.close();
}

void ScriptedPeer::note(std::string_view line) {
    log_.lock()->append(line).push_back('\n');
}

}  // namespace brisvane::ssh

#pragma once

// For the tests of brisvane-ssh itself, which see its messages.

#include "brisvane/base/guarded.hpp"
#include "connection/transport.hpp"

namespace brisvane::ssh {

/// The server's end of one connection, message by message.
class ScriptedPeer {
public:
    /// What a re-key changes.
    struct Rekey {
        std::string key_exchanges = {};
        std::string host_key_algorithms = {};
        bool new_ed25519_key = false;
    };

    ScriptedPeer(std::unique_ptr<ByteStream> stream, ssh_session_struct* session, Guarded<std::string>& log)
        : transport_(std::move(stream), session), session_(session), log_(log) {}

    void send(MessageType type, ByteView body = {}) { transport_.send(type, body); }
    /// Output on the channel that was accepted last, without regard to its window.
    void send_output(std::string_view text);
    /// A message about that channel.
    void send_to_channel(MessageType type, ByteView rest = {}) {
        transport_.send(type, fields(channel_), rest);
    }

    /// The next message. Once the connection has ended this never finishes.
    Task<Message> receive();
    /// The body of the next message of this type; those before it are dropped.
    Task<Bytes> expect(MessageType type);
    /// Confirms the channel that a `ChannelOpen` message asks for.
    void accept_channel(ByteView request);
    /// Opens the client's next channel and grants its next `requests` requests.
    Task<> accept_session(unsigned requests);

    /// The next message that is sent starts a re-key.
    void rekey(const Rekey& changes);
    /// Closes the socket after what was sent.
    Task<> cut();
    void note(std::string_view line);

private:
    Transport transport_;
    ssh_session_struct* session_;
    Guarded<std::string>& log_;
    std::uint32_t channel_ = 0;
};

}  // namespace brisvane::ssh

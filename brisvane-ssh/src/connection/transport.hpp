#pragma once

#include <memory>
#include <vector>

#include "brisvane/base/async/strand.hpp"
#include "brisvane/base/async/stream.hpp"
#include "brisvane/ssh/algorithms.hpp"
#include "connection/message.hpp"
#include "connection/offer.hpp"

struct brisvane_transport;  // NOLINT(readability-identifier-naming): the engine's own name
struct ssh_session_struct;

namespace brisvane::ssh {

/// Encrypted messages over a stream. libssh does the key exchanges and the packets; this class does their
/// I/O.
class Transport {
public:
    /// A libssh session without settings.
    static ssh_session_struct* new_session();

    /// Begins the first key exchange as a client.
    static SshResult<std::unique_ptr<Transport>> start(std::unique_ptr<ByteStream> stream,
                                                       const Offer& offer);

    /// Takes over a session that is set up for either role.
    Transport(std::unique_ptr<ByteStream> stream, ssh_session_struct* session);
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;
    ~Transport();

    /// The next message, valid until the next call. Key exchanges make progress only in here. Each shows as
    /// `KeyExchangeInit` and `NewKeys`; the new keys carry none of our messages until the call after that, so
    /// the caller can refuse them. When cancelled, it has taken nothing.
    Task<SshResult<Message>> receive();

    /// Queues `head` and `tail` as one message. Bulk data waits for `has_room` first.
    void send(MessageType type, ByteView head = {}, ByteView tail = {});
    [[nodiscard]] bool has_room() const;
    /// Waits until there has been room, or the transport is closed.
    Wakeup room() { return drained_.wait(); }
    /// Waits until the stream has taken all that was sent, or takes no more.
    Task<> flushed();

    /// Drops the stream and what is unsent. No `receive` may be waiting, and none may follow.
    void close();

    [[nodiscard]] bool is_exchanging_keys() const;

    // These describe the latest key exchange, and need one.
    [[nodiscard]] ConnectionDetails details() const;
    [[nodiscard]] Bytes session_id() const;
    [[nodiscard]] SshResult<PublicKey> host_key() const;

private:
    struct HeldMessage {
        MessageType type;
        SecretBytes body;
    };

    [[nodiscard]] SshResult<void> check_health() const;
    Task<SshResult<void>> read_more();
    void release_held();
    void queue_output(ByteView bytes);
    Task<> write_output();
    [[nodiscard]] std::size_t unsent_bytes() const { return held_bytes_ + output_.size() + writing_.size(); }

    std::unique_ptr<ByteStream> stream_;
    ssh_session_struct* session_;
    brisvane_transport* engine_ = nullptr;

    std::unique_ptr<std::uint8_t[]> input_;
    MutableByteView unparsed_;
    /// Whether the last read took less than it had room for, and so all that the stream had.
    bool read_all_there_was_ = false;

    /// From the start of a key exchange until the caller has seen its end, messages wait here unencrypted.
    bool holding_ = true;
    std::vector<HeldMessage> held_;
    std::size_t held_bytes_ = 0;

    Bytes output_;
    Bytes writing_;
    bool writable_ = true;
    WaitList output_queued_;
    WaitList drained_;
    TaskHandle<> writer_;
};

}  // namespace brisvane::ssh

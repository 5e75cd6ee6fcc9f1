/*
 * Plays the server's side of a connection in memory, beneath `Transport`. `say` appends a frame to
 * the link's unread bytes, the client's stream hands them on, and the engine functions at the end
 * unwrap each frame and track the key exchange. What the client sends passes through
 * `brisvane_transport_send`, and the stream then drops the bytes. The engine records both
 * directions in one list of events, which it finds through `current_link`, so a `Server` must live
 * for as long as its transport carries messages.
 */
#include "stand_in.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include <libssh/libssh.h>
#include <transport.h>

#include "brisvane/base/async/time.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/base/utf8.hpp"
#include "connection/message.hpp"

namespace brisvane::ssh::stand_in {

namespace {

constexpr std::size_t MAX_BODY_BYTES = (256U << 10) - 64;
// Four bytes of length and one of type.
constexpr std::size_t FRAME_HEAD_BYTES = 5;
/// How many turns the client's tasks get, after the last byte that it took, before the server goes on.
constexpr unsigned SETTLING_TURNS = 4;
/// A job of the client's that runs elsewhere, such as signing, takes much less.
constexpr std::chrono::seconds STUCK_TIME{20};

Bytes ed25519_blob(std::uint8_t fill) {
    Bytes blob;
    ByteWriter(blob).string("ssh-ed25519").blob(Bytes(32, fill));
    return blob;
}

/// What a key exchange may end with, picked by the first byte of `NewKeys`: the key exchange, and the host
/// key, which may be the first, another one, or one that cannot be read.
constexpr std::array<const char*, 3> KEY_EXCHANGES{"mlkem768x25519-sha256", "curve25519-sha256",
                                                   "sntrup761x25519-sha512"};
const std::array<Bytes, 3>& host_keys() {
    static const std::array<Bytes, 3> keys{ed25519_blob(0x5A), ed25519_blob(0xA5), Bytes{0, 0, 0, 1, 'x'}};
    return keys;
}

}  // namespace

struct Server::Link {
    Bytes unread;
    std::size_t read_offset = 0;
    bool ended = false;
    bool reading = true;
    /// Whether the client's transport still has its stream, and whether it waits for more.
    bool connected = false;
    bool waiting = false;
    WaitList readable;
    WaitList writable;
    std::vector<Event> events;

    [[nodiscard]] std::size_t unread_bytes() const { return unread.size() - read_offset; }
};

namespace {

Server::Link* current_link = nullptr;

class ClientStream final : public ByteStream {
public:
    explicit ClientStream(std::shared_ptr<Server::Link> link) : link_(std::move(link)) {
        link_->connected = true;
    }
    ~ClientStream() override { link_->connected = false; }

    Task<IoResult<std::size_t>> read_some(MutableByteView buffer) override {
        // Bytes still unread go out even after `hang_up`; a count of 0 then tells the end. The
        // loop checks again after each wake-up, which may come with nothing to read.
        while (link_->unread_bytes() == 0 && !link_->ended) {
            link_->waiting = true;
            co_await link_->readable.wait();
            link_->waiting = false;
        }
        const std::size_t count = std::min(buffer.size(), link_->unread_bytes());
        std::copy_n(link_->unread.begin() + static_cast<std::ptrdiff_t>(link_->read_offset), count,
                    buffer.begin());
        link_->read_offset += count;
        // The buffer is emptied once all of it was read, so a partial read only moves the offset.
        if (link_->read_offset == link_->unread.size()) {
            link_->unread.clear();
            link_->read_offset = 0;
        }
        co_return count;
    }

    // The bytes are dropped, since `brisvane_transport_send` has already recorded the message. A
    // write that waits for the server to read fails if the server hangs up meanwhile.
    Task<IoResult<std::size_t>> write_some(ByteView data) override {
        while (!link_->reading && !link_->ended) co_await link_->writable.wait();
        if (link_->ended) co_return fail(IoError{IoErrorKind::BrokenPipe});
        co_return data.size();
    }

    Task<IoResult<void>> shutdown_write() override { co_return IoResult<void>{}; }

private:
    // Shared, so the stream can still reach the link after the `Server` is gone.
    std::shared_ptr<Server::Link> link_;
};

}  // namespace

Server::Server() : link_(std::make_shared<Link>()) {
    if (current_link != nullptr) fatal("one stand-in server at a time");
    current_link = link_.get();
}

Server::~Server() {
    current_link = nullptr;
}

std::unique_ptr<Transport> Server::client_transport() {
    return std::make_unique<Transport>(std::make_unique<ClientStream>(link_), Transport::new_session());
}

Bytes Server::host_key_blob() {
    return host_keys().front();
}

void Server::say(std::uint8_t type, ByteView body) {
    // Once the client has let go of its stream, nobody hears it.
    if (!link_->connected) return;
    body = body.first(std::min(body.size(), MAX_BODY_BYTES));
    // The length counts the type but not itself: a body of 3 bytes gives length 4 and a frame of 8
    // bytes.
    ByteWriter(link_->unread).u32(static_cast<std::uint32_t>(body.size() + 1)).u8(type).bytes(body);
    link_->readable.wake_all();
}

void Server::hang_up() {
    link_->ended = true;
    link_->readable.wake_all();
    link_->writable.wake_all();
}

void Server::set_reading(bool reading) {
    link_->reading = reading;
    // Waiting writers look at `reading` again, so a wake-up while it is false sends them back to
    // waiting.
    link_->writable.wake_all();
}

Task<> Server::settle(const std::function<bool()>& waits_for_user) {
    // One deadline covers the whole call. It is checked only on a busy turn, so a client that has
    // gone quiet does not run into it.
    const Instant deadline = Clock::now() + STUCK_TIME;
    for (unsigned quiet = 0; quiet < SETTLING_TURNS;) {
        co_await yield_now();
        // After `say` wakes the reader, `waiting` stays true until that task runs, so the unread
        // bytes must be checked as well.
        const bool waits_for_server = link_->waiting && link_->unread_bytes() == 0;
        if (!link_->connected || waits_for_server || (waits_for_user && waits_for_user())) {
            ++quiet;
        } else {
            // The quiet turns must follow one another, since a task that ran in between may have
            // given others work.
            quiet = 0;
            if (Clock::now() > deadline) fatal("the client neither reads nor waits for its user");
        }
    }
}

std::vector<Event> Server::take_events() {
    return std::exchange(link_->events, {});
}

bool is_safe_to_show(std::string_view text, bool lines) {
    if (!is_valid_utf8(text) || contains_character(text, is_direction_mark)) return false;
    // Tabs and newlines pass only with `lines`; a carriage return is refused either way.
    const auto unsafe = lines ? [](char32_t c) { return is_control(c) && c != '\t' && c != '\n'; }
                              : [](char32_t c) { return is_control(c); };
    return !contains_character(text, unsafe);
}

}  // namespace brisvane::ssh::stand_in

using brisvane::ssh::stand_in::current_link;
using brisvane::ssh::stand_in::Event;

/// The engine: frames of a length, a type and a body in, the same out.
// NOLINTBEGIN(readability-identifier-naming): the engine's own names
struct brisvane_transport {
    ssh_session_struct* session;
    brisvane_sink* output;
    void* context;
    // Starts as if the first key exchange were done, so messages pass at once.
    enum brisvane_transport_state state = BRISVANE_READY;
    std::string key_exchange = brisvane::ssh::stand_in::KEY_EXCHANGES.front();
    // Points into the static list, so the engine does not own it.
    const brisvane::Bytes* host_key = &brisvane::ssh::stand_in::host_keys().front();
};

namespace {

using brisvane::ssh::MessageType;

constexpr std::uint8_t KEXINIT = std::to_underlying(MessageType::KeyExchangeInit);
constexpr std::uint8_t NEWKEYS = std::to_underlying(MessageType::NewKeys);
constexpr std::uint8_t DISCONNECT = std::to_underlying(MessageType::Disconnect);
/// Ignore, unimplemented and debug, which libssh handles itself, as it does any type beyond the last of the
/// connection protocol.
constexpr std::uint8_t FIRST_SILENT = 2;
constexpr std::uint8_t LAST_SILENT = 4;
constexpr std::uint8_t LAST_KNOWN = std::to_underlying(MessageType::ChannelFailure);
const std::array<std::uint8_t, 32> SESSION_ID{};

void take_keys(brisvane_transport& engine, brisvane::ByteView body) {
    const unsigned pick = body.empty() ? 0 : body.front();
    const auto& keys = brisvane::ssh::stand_in::host_keys();
    // A first byte of 4 picks entry 1 of both lists, as 4 % 3 = 1 and 4 / 3 = 1; 7 picks key
    // exchange 1 with the unreadable host key. An empty body counts as 0, the first of each.
    engine.key_exchange = brisvane::ssh::stand_in::KEY_EXCHANGES.at(pick % 3);
    engine.host_key = &keys.at(pick / 3 % keys.size());
}

}  // namespace

extern "C" {

brisvane_transport* brisvane_transport_start(ssh_session_struct* session, brisvane_sink* output,
                                             void* context) {
    // The engine takes over the session, which `brisvane_transport_free` frees along with it.
    return new brisvane_transport{session, output, context};
}

void brisvane_transport_free(brisvane_transport* transport) {
    ssh_free(transport->session);
    delete transport;
}

std::size_t brisvane_transport_feed(brisvane_transport* transport, std::uint8_t* data, std::size_t size,
                                    brisvane_message* message) {
    *message = {};
    brisvane::ByteReader reader({data, size});
    const std::uint32_t length = reader.u32();
    // A result of 0 means that no whole frame is there and nothing was used up. With a length of
    // 4, for instance, the data must hold at least 8 bytes.
    if (!reader.ok() || length == 0 || reader.rest().size() < length) return 0;
    const std::uint8_t type = reader.u8();
    const brisvane::ByteView body = reader.bytes(length - 1);
    const std::size_t used = brisvane::ssh::stand_in::FRAME_HEAD_BYTES + body.size();
    // A failed engine goes on using up frames, but neither records nor delivers them.
    if (transport->state == BRISVANE_FAILED) return used;
    // Recorded before the checks below, so a message that breaks the connection shows up in
    // `take_events` too.
    current_link->events.push_back({true, type, brisvane::to_bytes(body)});

    const bool exchanging = transport->state == BRISVANE_EXCHANGING_KEYS;
    // During a key exchange, a second `KeyExchangeInit` or one of the otherwise silent types also
    // fails the engine. A disconnect is let through and leaves the state as it is.
    if (type == KEXINIT || (exchanging && type != NEWKEYS && type != DISCONNECT)) {
        transport->state = exchanging ? BRISVANE_FAILED : BRISVANE_EXCHANGING_KEYS;
    } else if (type == NEWKEYS) {
        if (!exchanging) {
            transport->state = BRISVANE_FAILED;
            return used;
        }
        take_keys(*transport, body);
        transport->state = BRISVANE_READY;
    } else if ((type >= FIRST_SILENT && type <= LAST_SILENT) || type > LAST_KNOWN) {
        return used;
    }
    // The messages that begin and end a key exchange are delivered too. The body points into
    // `data`, so it lasts no longer than the caller's buffer.
    if (transport->state != BRISVANE_FAILED) *message = {type, {body.data(), body.size()}};
    return used;
}

void brisvane_transport_send(brisvane_transport* transport, std::uint8_t type, brisvane_bytes head,
                             brisvane_bytes tail) {
    // The client has to hold its messages back from the `KeyExchangeInit` that
    // `brisvane_transport_feed` took until the `NewKeys`.
    if (transport->state == BRISVANE_EXCHANGING_KEYS)
        brisvane::fatal("a message was sent during a key exchange");
    brisvane::Bytes frame;
    brisvane::ByteWriter(frame)
        .u32(static_cast<std::uint32_t>(1 + head.size + tail.size))
        .u8(type)
        .bytes({head.data, head.size})
        .bytes({tail.data, tail.size});
    // Recorded when it is sent and not when the stream takes it, so the order of events holds even
    // while the client's writes wait.
    current_link->events.push_back(
        {false, type,
         brisvane::Bytes(frame.begin() + brisvane::ssh::stand_in::FRAME_HEAD_BYTES, frame.end())});
    transport->output(transport->context, frame.data(), frame.size());
}

enum brisvane_transport_state brisvane_transport_state(const brisvane_transport* transport) {
    return transport->state;
}

brisvane_keys brisvane_transport_keys(const brisvane_transport* transport) {
    // The name of the key exchange points into the engine, and the next exchange may replace it.
    return {transport->key_exchange.c_str(),
            "ssh-ed25519",
            "chacha20-poly1305@openssh.com",
            "chacha20-poly1305@openssh.com",
            "",
            "",
            true,
            {SESSION_ID.data(), SESSION_ID.size()}};
}

void brisvane_transport_host_key(const brisvane_transport* transport, brisvane_sink* sink, void* context) {
    // The unreadable key has 5 bytes and the others 51 (4 + 11 + 4 + 32), so the size tells them
    // apart. For the unreadable one the sink is not called.
    if (transport->host_key->size() > 5)
        sink(context, transport->host_key->data(), transport->host_key->size());
}

}  // extern "C"
// NOLINTEND(readability-identifier-naming)

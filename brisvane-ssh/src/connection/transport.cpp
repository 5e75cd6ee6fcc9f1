#include "connection/transport.hpp"

#include <cstring>

#include <fmt/format.h>
#include <libssh/libssh.h>
#include <transport.h>

#include "brisvane/base/sanitize.hpp"

namespace brisvane::ssh {

namespace {

/// libssh's largest packet with its length and MAC fits, so a full buffer always holds a whole one.
constexpr std::size_t INPUT_BYTES = (256U << 10) + 1024;
constexpr std::size_t BURST_BYTES = 64U << 10;
/// Bulk data waits above this, so that a keystroke does not queue behind much of it.
constexpr std::size_t COMFORTABLE_UNSENT_BYTES = 128U << 10;
/// Only a peer that provokes answers and reads none gets this far.
constexpr std::size_t MAX_UNSENT_BYTES = 64U << 20;

brisvane_bytes to_c(ByteView bytes) {
    return {bytes.data(), bytes.size()};
}

ByteView from_c(brisvane_bytes bytes) {
    return {bytes.data, bytes.size};
}

bool set_algorithms(ssh_session session, const Offer& offer) {
    const auto set = [&](ssh_options_e option, const NameList& names) {
        return ssh_options_set(session, option, fmt::to_string(fmt::join(names, ",")).c_str()) == SSH_OK;
    };
    return set(SSH_OPTIONS_KEY_EXCHANGE, offer.key_exchanges) && set(SSH_OPTIONS_HOSTKEYS, offer.host_keys) &&
           set(SSH_OPTIONS_CIPHERS_C_S, offer.ciphers) && set(SSH_OPTIONS_CIPHERS_S_C, offer.ciphers) &&
           set(SSH_OPTIONS_HMAC_C_S, offer.macs) && set(SSH_OPTIONS_HMAC_S_C, offer.macs) &&
           set(SSH_OPTIONS_COMPRESSION, {"none"});
}

auto closed_by_server(ByteView goodbye) {
    ByteReader reader(goodbye);
    reader.u32();
    return disconnected({DisconnectReason::ClosedByServer{sanitize_remote_line(reader.string())}});
}

}  // namespace

ssh_session_struct* Transport::new_session() {
    static const bool initialised = ssh_init() == SSH_OK;
    ssh_session session = initialised ? ssh_new() : nullptr;
    if (session == nullptr) fatal("libssh cannot start");
    return session;
}

SshResult<std::unique_ptr<Transport>> Transport::start(std::unique_ptr<ByteStream> stream,
                                                       const Offer& offer) {
    ssh_session session = new_session();
    if (set_algorithms(session, offer)) return std::make_unique<Transport>(std::move(stream), session);
    SshError error{SshError::Internal{ssh_get_error(session)}};
    ssh_free(session);
    return fail(std::move(error));
}

Transport::Transport(std::unique_ptr<ByteStream> stream, ssh_session_struct* session)
    : stream_(std::move(stream)),
      session_(session),
      input_(std::make_unique_for_overwrite<std::uint8_t[]>(INPUT_BYTES)),
      unparsed_(input_.get(), 0) {
    const auto output = [](void* self, const std::uint8_t* data, std::size_t size) {
        static_cast<Transport*>(self)->queue_output({data, size});
    };
    engine_ = brisvane_transport_start(session, output, this);
    if (engine_ == nullptr) fatal("out of memory");
    writer_ = spawn(write_output());
}

Transport::~Transport() {
    brisvane_transport_free(engine_);
}

Task<SshResult<Message>> Transport::receive() {
    release_held();
    for (;;) {
        BRISVANE_CO_TRY(check_health());
        brisvane_message received{};
        const std::size_t used = unparsed_.empty() ? 0
                                                   : brisvane_transport_feed(engine_, unparsed_.data(),
                                                                             unparsed_.size(), &received);
        unparsed_ = unparsed_.subspan(used);
        holding_ = holding_ || is_exchanging_keys();

        const Message message{MessageType{received.type}, from_c(received.body)};
        if (message.type == MessageType::Disconnect) co_return closed_by_server(message.body);
        // When there is no common algorithm the caller explains that better than libssh does.
        if (message.type == MessageType::KeyExchangeInit) co_return message;
        BRISVANE_CO_TRY(check_health());
        if (received.type != 0) co_return message;
        if (used == 0) BRISVANE_CO_TRY(co_await read_more());
    }
}

SshResult<void> Transport::check_health() const {
    if (brisvane_transport_state(engine_) == BRISVANE_FAILED) {
        return fail(SshError{SshError::Protocol{sanitize_remote_line(ssh_get_error(session_))}});
    }
    if (unsent_bytes() > MAX_UNSENT_BYTES) {
        return fail(SshError{SshError::Protocol{std::string(ANSWERS_UNREAD_TEXT)}});
    }
    return {};
}

Task<SshResult<void>> Transport::read_more() {
    // After a burst its readers get their turn first: they widen the windows early, and find their data in
    // the cache. So they do once the stream has given all that it had: reading again at once would most
    // likely find nothing, and what comes while they work is then read in one piece.
    const auto parsed_bytes = static_cast<std::size_t>(unparsed_.data() - input_.get());
    if (parsed_bytes > BURST_BYTES || (read_all_there_was_ && parsed_bytes > 0)) co_await yield_now();

    std::memmove(input_.get(), unparsed_.data(), unparsed_.size());
    const MutableByteView whole(input_.get(), INPUT_BYTES);
    unparsed_ = whole.first(unparsed_.size());

    const auto count = co_await stream_->read_some(whole.subspan(unparsed_.size()));
    if (!count) co_return disconnected({DisconnectReason::ConnectionLost{count.error()}});
    if (*count == 0)
        co_return disconnected({DisconnectReason::ConnectionLost{
            {IoErrorKind::UnexpectedEof, std::string(CONNECTION_ENDED_TEXT)}}});
    read_all_there_was_ = unparsed_.size() + *count < whole.size();
    unparsed_ = whole.first(unparsed_.size() + *count);
    co_return {};
}

void Transport::send(MessageType type, ByteView head, ByteView tail) {
    if (!writable_ || brisvane_transport_state(engine_) == BRISVANE_FAILED) return;
    if (holding_) {
        SecretBytes body;
        ByteWriter(body).bytes(head).bytes(tail);
        held_bytes_ += sizeof(HeldMessage) + body.size();
        held_.push_back({type, std::move(body)});
        return;
    }
    brisvane_transport_send(engine_, std::to_underlying(type), to_c(head), to_c(tail));
    // libssh starts a re-key by itself when the keys have carried enough.
    holding_ = is_exchanging_keys();
}

void Transport::release_held() {
    if (!holding_ || is_exchanging_keys()) return;
    holding_ = false;
    held_bytes_ = 0;
    for (const HeldMessage& message : std::exchange(held_, {})) send(message.type, message.body);
    drained_.wake_all();
}

bool Transport::has_room() const {
    return writable_ && !holding_ && unsent_bytes() < COMFORTABLE_UNSENT_BYTES;
}

void Transport::queue_output(ByteView bytes) {
    if (!writable_) return;
    append(output_, bytes);
    output_queued_.wake_all();
}

Task<> Transport::write_output() {
    // A failed write ends nothing by itself: the reader still delivers what had arrived, and then reports the
    // loss.
    while (writable_) {
        while (output_.empty()) co_await output_queued_.wait();
        std::swap(output_, writing_);
        writable_ = (co_await stream_->write_all(writing_)).has_value();
        writing_.clear();
        if (has_room() || !writable_) drained_.wake_all();
    }
}

Task<> Transport::flushed() {
    while (writable_ && unsent_bytes() > 0) co_await drained_.wait();
}

void Transport::close() {
    writer_.abort();
    stream_.reset();
    writable_ = false;
    drained_.wake_all();
}

bool Transport::is_exchanging_keys() const {
    return brisvane_transport_state(engine_) == BRISVANE_EXCHANGING_KEYS;
}

ConnectionDetails Transport::details() const {
    const brisvane_keys keys = brisvane_transport_keys(engine_);
    return {keys.key_exchange,
            keys.host_key_algorithm,
            keys.cipher_to_server,
            keys.cipher_from_server,
            keys.mac_to_server,
            keys.mac_from_server,
            keys.strict};
}

Bytes Transport::session_id() const {
    return to_bytes(from_c(brisvane_transport_keys(engine_).session_id));
}

SshResult<PublicKey> Transport::host_key() const {
    Bytes blob;
    const auto keep = [](void* to, const std::uint8_t* data, std::size_t size) {
        append(*static_cast<Bytes*>(to), ByteView(data, size));
    };
    brisvane_transport_host_key(engine_, keep, &blob);
    auto key = PublicKey::from_blob(blob);
    // libssh would take a certificate whose signature is of a kind that we offered.
    if (!key || key->type().contains("-cert-"))
        return fail(SshError{SshError::Protocol{std::string(UNUSABLE_HOST_KEY_TEXT)}});
    return std::move(*key);
}

}  // namespace brisvane::ssh

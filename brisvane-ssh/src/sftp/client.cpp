/*
 * Multiplexes SFTP requests over one byte stream. `send` encodes a request into `outbox_` and
 * files it in `expected_` under its id, while `run` races three coroutines that write the outbox,
 * match incoming packets to ids and time requests out. However a filed request ends, `decide`
 * hands the outcome to its `PendingReply` and lowers `undecided_`. When the reader or the writer
 * stops, the session is over and whatever still waits gets `SessionEnded`.
 */
#include "sftp/client.hpp"

#include <algorithm>

namespace brisvane::ssh::sftp {
namespace {

/// The id under which `Init` waits, although its packet has none.
constexpr std::uint32_t INIT_ID = 0;

/// Cuts a stream into packets, reading each straight into a buffer of its own.
class PacketReader {
public:
    explicit PacketReader(ByteStream& stream) : stream_(&stream) {}

    /// The next packet without its length; nothing when the stream ends or the length is out of bounds.
    Task<std::optional<Bytes>> next() {
        const MutableByteView missing = MutableByteView(length_).subspan(length_read_);
        if (!co_await stream_->read_exact(missing)) co_return std::nullopt;
        const std::optional<std::size_t> size = decode_reply_size(length_);
        if (!size) co_return std::nullopt;

        // Taking the next packet's length along, where it has arrived, halves the number of reads.
        Bytes packet(*size + LENGTH_SIZE);
        std::size_t filled = 0;
        while (filled < *size) {
            const auto count = co_await stream_->read_some(MutableByteView(packet).subspan(filled));
            if (!count || *count == 0) co_return std::nullopt;
            filled += *count;
        }
        // The buffer ends one length field past this packet, so a read cannot run into the next
        // packet's body. With a size of 100, a read that brings `filled` to 102 leaves
        // `length_read_` at 2, and the next call asks only for the rest of that length.
        length_read_ = filled - *size;
        std::ranges::copy(ByteView(packet).subspan(*size, length_read_), length_.begin());
        packet.resize(*size);
        co_return packet;
    }

private:
    ByteStream* stream_;
    std::array<std::uint8_t, LENGTH_SIZE> length_{};
    std::size_t length_read_ = 0;
};

}  // namespace

void PendingReply::State::decide(SftpResult<Reply> result) {
    outcome.emplace(std::move(result));
    decided.wake_all();
}

// Takes the state by value, so the coroutine keeps it alive even if the `PendingReply` is dropped
// before the outcome comes.
Task<SftpResult<Reply>> PendingReply::wait(std::shared_ptr<State> state) {
    while (!state->outcome) co_await state->decided.wait();
    co_return std::move(*state->outcome);
}

Client::Client(std::unique_ptr<ByteStream> stream, SftpTimeLimits time_limits)
    : time_limits_(time_limits), task_(spawn(run(std::move(stream)))) {}

PendingReply Client::send(const Request& request) {
    PendingReply pending;
    if (ended_) {
        pending.state_->decide(fail(SftpError::SessionEnded{}));
        return pending;
    }
    while (expected_.contains(next_id_)) ++next_id_;
    // The first request gets 0, which is `INIT_ID`. After 4294967295 the counter wraps to 0, so
    // ids that are still expected, timed-out ones included, had to be stepped over.
    const std::uint32_t id = next_id_++;
    expected_.emplace(id, Expected{pending.state_, Clock::now() + time_limits_.request});
    ++undecided_;
    encode_request(outbox_, id, request);
    // Both the writer and the timer may be waiting for this.
    request_queued_.wake_all();
    return pending;
}

Task<> Client::idle() {
    while (undecided_ > 0) co_await all_decided_.wait();
}

std::uint32_t Client::request_size() const {
    std::uint64_t size = MAX_REQUEST_SIZE;
    // A limit of 0 means that the server named none. Limits of 0 and 16384 give 16384; two zeros
    // leave `MAX_REQUEST_SIZE`.
    for (const std::uint64_t limit : {server_limits_.read_length, server_limits_.write_length}) {
        if (limit != 0) size = std::min(size, limit);
    }
    return static_cast<std::uint32_t>(size);
}

bool Client::reserve_handle() {
    if (server_limits_.open_handles != 0 && open_handles_ >= server_limits_.open_handles) return false;
    ++open_handles_;
    return true;
}

Task<> Client::run(std::unique_ptr<ByteStream> stream) {
    co_await race(write_requests(*stream), read_replies(*stream), expire_requests());
    // Set before the waiters are told, so that one that sends again is refused at once instead of
    // being filed where no reply can come.
    ended_ = true;
    for (auto& [id, expected] : std::exchange(expected_, {}))
        decide(expected, fail(SftpError::SessionEnded{}));
}

Task<> Client::write_requests(ByteStream& stream) {
    Bytes sending;
    for (;;) {
        while (outbox_.empty()) co_await request_queued_.wait();
        // Cleared first, or the swap would queue the bytes just sent again. After it, `send` can
        // fill `outbox_` during the write without touching the bytes being written.
        sending.clear();
        sending.swap(outbox_);
        if (!co_await stream.write_all(sending)) co_return;
    }
}

Task<> Client::read_replies(ByteStream& stream) {
    PacketReader reader(stream);
    while (auto packet = co_await reader.next()) {
        auto decoded = decode_reply(std::move(*packet));
        if (!decoded || !deliver(std::move(*decoded))) co_return;
    }
}

// One timer for the earliest deadline costs far less than one for each request.
Task<> Client::expire_requests() {
    for (;;) {
        while (undecided_ == 0) co_await request_queued_.wait();
        const Instant now = Clock::now();
        // No request sent during the sleep can fall due before this. With a limit of 30 seconds, a
        // check at 0 sleeps until 30 at the latest, and a request sent at 10 is due at 40.
        Instant next_check = now + time_limits_.request;
        for (auto& [id, expected] : expected_) {
            if (expected.deadline <= now) {
                decide(expected, fail(SftpError::Timeout{}));
            } else {
                next_check = std::min(next_check, expected.deadline);
            }
        }
        co_await sleep_until(next_check);
    }
}

bool Client::deliver(ReplyPacket packet) {
    // Whatever comes first is the answer to `Init`.
    if (!std::exchange(greeted_, true)) packet.id = INIT_ID;
    if (!packet.id) return false;
    auto answered = expected_.extract(*packet.id);
    if (!answered) return false;
    if (const auto* late = std::get_if<reply::Handle>(&packet.reply); late && !answered.mapped().state) {
        // Its request has timed out, so nobody else will close it.
        send(request::Simple{PacketType::Close, late->handle});
    }
    decide(answered.mapped(), std::move(packet.reply));
    return true;
}

// Taking the state out makes a second call for the same request do nothing, so `undecided_` drops
// once for each. `expire_requests` relies on this, as it meets timed-out entries again on later
// rounds.
void Client::decide(Expected& expected, SftpResult<Reply> outcome) {
    if (!expected.state) return;
    std::exchange(expected.state, nullptr)->decide(std::move(outcome));
    if (--undecided_ == 0) all_decided_.wake_all();
}

}  // namespace brisvane::ssh::sftp

/*
 * Asks the server to listen on a port and hands out the connections that it forwards. A forward
 * goes from `Requested` to `Listening`, then through `Cancelling` to `Over`, or straight to `Over`
 * if it is refused. Its record is shared by the listener, the multiplexer and the reply handlers,
 * so a cancellation can finish after the listener is gone.
 */
#include "brisvane/ssh/remote_listener.hpp"

#include <limits>

#include "connection/channel_lease.hpp"

namespace brisvane::ssh {

namespace {

using Phase = RemoteForward::Phase;

void enter(RemoteForward& forward, Phase phase) {
    forward.phase = phase;
    forward.changed.wake_all();
}

// The handler ignores the reply, so a refusal or the end of the connection also leads to `Over`,
// and nobody waits for ever.
void send_cancel(Multiplexer& multiplexer, const std::shared_ptr<RemoteForward>& forward) {
    enter(*forward, Phase::Cancelling);
    multiplexer.send_global_request(
        "cancel-tcpip-forward", fields(forward->bind_address, forward->port),
        [forward](std::optional<ByteView> /*reply*/) { enter(*forward, Phase::Over); });
}

/// A request that is still unanswered is cancelled only once it is granted: were it refused because another
/// of our forwards has the port, cancelling would stop that one.
void withdraw(Multiplexer& multiplexer, const std::shared_ptr<RemoteForward>& forward) {
    forward->withdrawn = true;
    multiplexer.remove_forward(*forward);
    // A forward that is already `Cancelling` or `Over` sends nothing, so destroying a listener
    // after cancelling it is harmless.
    if (forward->phase == Phase::Listening) send_cancel(multiplexer, forward);
}

void take_reply(Multiplexer& multiplexer, const std::shared_ptr<RemoteForward>& forward,
                std::optional<ByteView> reply) {
    if (!reply) return enter(*forward, Phase::Over);
    // The reply's port matters only if port 0 was requested. A number above 65535 is not stored,
    // and the port stays 0.
    if (const std::uint32_t chosen = ByteReader(*reply).u32();
        forward->port == 0 && chosen <= std::numeric_limits<std::uint16_t>::max()) {
        forward->port = static_cast<std::uint16_t>(chosen);
    }
    enter(*forward, Phase::Listening);
    // A forward without a port cannot be used, so it is cancelled at once, and
    // `request_tcpip_forward` then reports a refusal.
    if (forward->withdrawn || forward->port == 0) withdraw(multiplexer, forward);
}

// The pointers are taken by value, so that the multiplexer and the record outlive a listener
// destroyed during the wait.
Task<std::optional<SshChannel>> next_arrival(std::shared_ptr<Multiplexer> multiplexer,
                                             std::shared_ptr<RemoteForward> forward) {
    co_await Cooperate();
    // Looks at the queue first, so connections that arrived before the end of the transport are
    // still handed out.
    while (forward->arrivals.empty()) {
        if (forward->withdrawn || multiplexer->end_reason()) co_return std::nullopt;
        co_await forward->changed.wait();
    }
    auto lease = std::make_unique<ChannelLease>(multiplexer, std::move(forward->arrivals.front()));
    forward->arrivals.pop_front();
    co_return SshChannel(std::move(lease));
}

Task<> withdraw_and_wait(std::shared_ptr<Multiplexer> multiplexer, std::shared_ptr<RemoteForward> forward) {
    withdraw(*multiplexer, forward);
    while (forward->phase != Phase::Over) co_await forward->changed.wait();
}

}  // namespace

RemoteListener::RemoteListener(std::shared_ptr<Multiplexer> multiplexer,
                               std::shared_ptr<RemoteForward> forward)
    : multiplexer_(std::move(multiplexer)), forward_(std::move(forward)) {}

RemoteListener& RemoteListener::operator=(RemoteListener&& other) noexcept {
    // The old forward passes to `other` and is withdrawn when that is destroyed.
    std::swap(multiplexer_, other.multiplexer_);
    std::swap(forward_, other.forward_);
    return *this;
}

RemoteListener::~RemoteListener() {
    if (forward_) withdraw(*multiplexer_, forward_);
}

std::uint16_t RemoteListener::port() const {
    return forward_->port;
}

Task<std::optional<SshChannel>> RemoteListener::accept() {
    return next_arrival(multiplexer_, forward_);
}

Task<> RemoteListener::cancel_tcpip_forward() {
    return withdraw_and_wait(multiplexer_, forward_);
}

Task<SshResult<RemoteListener>> request_tcpip_forward(SshConnection connection, std::string bind_address,
                                                      std::uint16_t port) {
    Multiplexer& multiplexer = *connection.multiplexer();
    const auto forward = std::make_shared<RemoteForward>();
    forward->bind_address = bind_address;
    forward->port = port;
    // Made before the wait, so that dropping this coroutine withdraws the forward. If the server
    // grants it later, `take_reply` cancels it.
    RemoteListener listener(connection.multiplexer(), forward);

    // Added before the request goes out, because a connection may arrive ahead of the reply.
    multiplexer.add_forward(forward);
    // The multiplexer is captured by reference, since it keeps this handler in its own queue and
    // an owning pointer would form a cycle.
    multiplexer.send_global_request(
        "tcpip-forward", fields(bind_address, port),
        [&multiplexer, forward](std::optional<ByteView> reply) { take_reply(multiplexer, forward, reply); });
    while (forward->phase == Phase::Requested) co_await forward->changed.wait();

    if (multiplexer.end_reason()) co_return disconnected(*multiplexer.end_reason());
    if (forward->phase != Phase::Listening)
        co_return fail(SshError{SshError::RequestRefused{"tcpip-forward"}});
    co_return listener;
}

}  // namespace brisvane::ssh

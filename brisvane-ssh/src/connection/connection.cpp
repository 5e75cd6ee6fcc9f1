/*
 * Gives users their view of a connection and opens channels on it for forwarding and for
 * subsystems. An opening function creates a `ChannelLease`, waits for the server's answer and
 * wraps the lease in an `SshChannel` on success; on failure the lease is dropped, which releases
 * the channel.
 */
#include "brisvane/ssh/connection.hpp"

#include "connection/channel_lease.hpp"

namespace brisvane::ssh {

namespace {

// Holds the multiplexer by value, so the wait stays valid if the `SshConnection` goes away
// meanwhile.
Task<DisconnectReason> wait_for_end(std::shared_ptr<Multiplexer> multiplexer) {
    while (!multiplexer->end_reason()) co_await multiplexer->ending();
    co_return *multiplexer->end_reason();
}

Task<> say_goodbye(std::shared_ptr<Multiplexer> multiplexer) {
    co_await multiplexer->disconnect();
}

Task<Result<void, SubsystemError>> wait_for_subsystem(const ChannelLease& lease) {
    ChannelState& state = lease.state();
    while (!state.reply) {
        // Output that precedes the reply cannot belong to a subsystem that was started properly,
        // so it fails the opening.
        if (!state.inbox.empty()) co_return fail(SubsystemError::DataBeforeReply);
        if (state.eof_received || state.close_received || state.has_exited())
            co_return fail(SubsystemError::Refused);
        if (lease.end_reason()) co_return fail(SubsystemError::NoChannel);
        co_await state.changed.wait();
    }
    // Reply and data may both have arrived before this coroutine runs, so an inbox with bytes
    // proves nothing by itself. The count taken at the reply tells which came first.
    if (state.reply->bytes_before > 0) co_return fail(SubsystemError::DataBeforeReply);
    if (!state.reply->granted) co_return fail(SubsystemError::Refused);
    co_return {};
}

}  // namespace

const ConnectionDetails& SshConnection::details() const {
    return multiplexer_->details();
}

std::optional<DisconnectReason> SshConnection::end_reason() const {
    return multiplexer_->end_reason();
}

const std::vector<std::string>& SshConnection::refused_channel_types() const {
    return multiplexer_->refused_channel_types();
}

Task<DisconnectReason> SshConnection::ended() const {
    return wait_for_end(multiplexer_);
}

Task<> SshConnection::disconnect() const {
    return say_goodbye(multiplexer_);
}

Task<SshResult<SshChannel>> open_direct_tcpip(SshConnection connection, std::string host, std::uint16_t port,
                                              SocketAddress originator) {
    auto lease =
        std::make_unique<ChannelLease>(connection.multiplexer(), "direct-tcpip",
                                       fields(host, port, originator.ip.to_string(), originator.port));
    // A lost connection leaves through the macro with its own error; a value that remains is the
    // server's refusal.
    const auto refusal = BRISVANE_CO_TRY(co_await lease->opened());
    if (refusal) co_return fail(SshError{SshError::ForwardConnectFailed{host, port, *refusal}});
    co_return SshChannel(std::move(lease));
}

Task<SshResult<SshChannel>> open_gateway_channel(SshConnection connection, std::string host,
                                                 std::uint16_t port, std::chrono::milliseconds limit) {
    // The originator is given as the loopback address with port 0.
    auto channel = co_await with_time_limit(
        limit, open_direct_tcpip(std::move(connection), host, port, {IpAddress::loopback_v4(), 0}));
    if (!channel) co_return fail(SshError{SshError::ForwardConnectUnanswered{host, port}});
    co_return std::move(*channel);
}

Task<Result<SshChannel, SubsystemError>> open_subsystem_channel(SshConnection connection, std::string name,
                                                                std::chrono::milliseconds limit) {
    auto lease = std::make_unique<ChannelLease>(connection.multiplexer(), "session", ByteView());
    // The limit applies to each of the two waits: with 10 seconds, opening and starting may
    // together take nearly 20.
    const auto answer = co_await with_time_limit(limit, lease->opened());
    if (!answer) co_return fail(SubsystemError::TimedOut);
    // Both a lost connection and a refusal by the server are reported as `NoChannel`.
    if (!*answer || lease->state().refusal) co_return fail(SubsystemError::NoChannel);

    lease->send_request("subsystem", true, fields(name));
    const auto started = co_await with_time_limit(limit, wait_for_subsystem(*lease));
    if (!started) co_return fail(SubsystemError::TimedOut);
    BRISVANE_CO_TRY(*started);
    co_return SshChannel(std::move(lease));
}

}  // namespace brisvane::ssh

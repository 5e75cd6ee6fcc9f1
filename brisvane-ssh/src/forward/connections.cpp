#include "connections.hpp"

#include "brisvane/base/async/strand.hpp"
#include "brisvane/base/async/time.hpp"
#include "relay.hpp"

namespace brisvane::ssh {
namespace {

using Error = ForwardConnectionError;

Task<> relay(ForwardShared& forward, TcpStream& socket, SshChannel& channel) {
    const auto relayed =
        co_await unless(forward.stop.raised(), relay_forward_connection(socket, channel, forward.limits));
    if (relayed && !*relayed) forward.note_error(relayed->error());
}

/// Nothing when the server does not connect, which is noted, or when the forward has stopped.
Task<std::optional<SshChannel>> open_forward_channel(ForwardShared& forward, ForwardTarget target,
                                                     SocketAddress originator) {
    auto winner = co_await race(forward.stop.raised(),
                                open_direct_tcpip(forward.connection, target.host, target.port, originator),
                                sleep_for(forward.limits.channel_open));
    if (winner.index() == 2) forward.note_error({Error::ServerDidNotAnswer{target.host, target.port}});
    auto* opened = std::get_if<1>(&winner);
    if (!opened) co_return std::nullopt;
    if (*opened) co_return std::move(**opened);
    if (const auto* refusal = std::get_if<SshError::ForwardConnectFailed>(&opened->error().value)) {
        forward.note_error({Error::ServerDidNotConnect{target.host, target.port, refusal->reason}});
    }
    co_return std::nullopt;
}

Task<> serve_fixed_target(ForwardShared& forward, ForwardTarget target, TcpStream socket) {
    auto channel = co_await open_forward_channel(forward, std::move(target), socket.peer_address());
    if (channel) co_await relay(forward, socket, *channel);
}

Task<Result<ForwardTarget, SocksError>> socks5_handshake(TcpStream& socket) {
    for (SocksHandshake handshake;;) {
        Bytes field(handshake.wanted());
        if (!co_await socket.read_exact(field)) break;
        auto [reply, outcome] = handshake.take(field);
        if (!co_await socket.write_all(reply)) break;
        if (outcome) co_return std::move(*outcome);
    }
    co_return fail(SocksError{SocksError::ClosedDuringHandshake{}});
}

/// Lets a refusal arrive although the client has sent more than was read.
Task<> close_gently(ForwardShared& forward, TcpStream& socket) {
    if (co_await socket.shutdown_write())
        co_await with_time_limit(forward.limits.linger, discard_input(socket));
}

Task<> serve_socks_client(ForwardShared& forward, TcpStream socket) {
    const auto request = co_await with_time_limit(forward.limits.socks_handshake, socks5_handshake(socket));
    if (!request) co_return forward.note_error({Error::SocksHandshakeTimedOut{}});
    if (!*request) {
        forward.note_error({request->error()});
        co_return co_await close_gently(forward, socket);
    }
    auto channel = co_await open_forward_channel(forward, **request, socket.peer_address());
    const Bytes reply = encode_socks_reply(channel ? SocksReply::Succeeded : SocksReply::ConnectionRefused);
    if (!co_await socket.write_all(reply)) co_return;
    co_await (channel ? relay(forward, socket, *channel) : close_gently(forward, socket));
}

Task<> relay_remote_forward(ForwardShared& forward, ForwardTarget target, SshChannel channel) {
    auto socket =
        co_await with_time_limit(forward.limits.target_connect, TcpStream::connect(target.host, target.port));
    if (!socket) co_return forward.note_error({Error::ConnectTimedOut{target.host, target.port}});
    if (!*socket)
        co_return forward.note_error({Error::CannotConnect{target.host, target.port, socket->error()}});
    co_await relay(forward, **socket, channel);
}

/// Also keeps the forward alive for the connection, which may outlast its listener.
Task<> serve_and_count_out(std::shared_ptr<ForwardShared> forward, Task<> serving) {
    co_await Task<>(std::move(serving));
    forward->status.update([](ForwardLiveStatus& status) { --status.open_connections; });
}

void admit(const std::shared_ptr<ForwardShared>& forward, Task<> serving) {
    if (forward->status.get().open_connections >= MAX_FORWARD_CONNECTIONS) {
        return forward->note_error({Error::TooManyConnections{MAX_FORWARD_CONNECTIONS}});
    }
    forward->status.update([](ForwardLiveStatus& status) {
        ++status.open_connections;
        ++status.total_connections;
    });
    spawn(serve_and_count_out(forward, std::move(serving))).detach();
}

}  // namespace

void ForwardShared::note_error(ForwardConnectionError error) {
    status.update([&](ForwardLiveStatus& live) { live.last_error = std::move(error); });
}

void serve_local_connection(const std::shared_ptr<ForwardShared>& forward, TcpStream socket) {
    admit(forward, forward->target ? serve_fixed_target(*forward, *forward->target, std::move(socket))
                                   : serve_socks_client(*forward, std::move(socket)));
}

void serve_remote_connection(const std::shared_ptr<ForwardShared>& forward, SshChannel channel) {
    admit(forward, relay_remote_forward(*forward, forward->target.value(), std::move(channel)));
}

}  // namespace brisvane::ssh

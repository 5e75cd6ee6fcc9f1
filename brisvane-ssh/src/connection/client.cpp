/*
 * Builds an SSH connection in a fixed order: choose algorithms, connect and exchange keys, check
 * the host key, authenticate, and hand the transport to a multiplexer. A step that fails ends the
 * sequence with its error.
 */
#include "brisvane/ssh/client.hpp"

#include "brisvane/base/async/blocking.hpp"
#include "brisvane/base/async/tcp.hpp"
#include "brisvane/base/async/time.hpp"
#include "connection/authentication.hpp"
#include "connection/host_key_check.hpp"
#include "connection/multiplexer.hpp"

namespace brisvane::ssh {

namespace {

// Reads the stored host key types before connecting, because the offer depends on them. A failed
// lookup ends the attempt.
Task<SshResult<Offer>> choose_algorithms(const SshConnectConfig& config, const KnownHostsFiles& files) {
    const auto stored = co_await run_blocking(
        [files, host = config.host, port = config.port] { return stored_host_key_types(files, host, port); });
    if (!stored) co_return fail(SshError{stored.error()});
    co_return make_offer(config.require_post_quantum, config.compatibility, *stored);
}

/// Connects and runs the first key exchange, in which the server proves that it has its host key.
Task<SshResult<std::unique_ptr<Transport>>> shake_hands(const SshConnectConfig& config, const Offer& offer) {
    auto socket = co_await TcpStream::connect(config.host, config.port);
    if (!socket) co_return fail(SshError{SshError::ConnectFailed{config.host, config.port, socket.error()}});
    auto transport =
        BRISVANE_CO_TRY(Transport::start(std::make_unique<TcpStream>(std::move(*socket)), offer));
    for (;;) {
        const Message message = BRISVANE_CO_TRY(co_await transport->receive());
        // The loop ends here on success. Until then only the server's `KeyExchangeInit` may
        // arrive, and it is checked so that a lack of common algorithms gives its own error.
        if (message.type == MessageType::NewKeys) co_return transport;
        if (message.type != MessageType::KeyExchangeInit) co_return bad_message(message.type);
        BRISVANE_CO_TRY(check_common_algorithms(offer, message.body));
    }
}

}  // namespace

Task<SshResult<SshConnection>> connect_ssh(SshConnectConfig config, KnownHostsFiles known_hosts,
                                           Prompter& prompter) {
    Offer offer = BRISVANE_CO_TRY(co_await choose_algorithms(config, known_hosts));
    // The limit covers the connection and key exchange only, so time spent on later prompts does
    // not count. The task refers to `config` and `offer`, which live in this frame.
    auto handshake = co_await with_time_limit(config.connect_time_limit, shake_hands(config, offer));
    if (!handshake) co_return fail(SshError{SshError::ConnectTimedOut{config.host, config.port}});
    auto transport = BRISVANE_CO_TRY(std::move(*handshake));

    PublicKey host_key = BRISVANE_CO_TRY(transport->host_key());
    // Must come before authentication, or a password could go to a host whose key was not
    // accepted.
    BRISVANE_CO_TRY(co_await check_host_key(config, known_hosts, host_key, prompter));
    BRISVANE_CO_TRY(co_await authenticate(*transport, config, prompter));

    const Multiplexer::Keepalive keepalive{config.keepalive_interval, config.keepalive_count_max};
    co_return SshConnection(std::make_shared<Multiplexer>(std::move(transport), std::move(offer),
                                                          std::move(host_key), keepalive));
}

}  // namespace brisvane::ssh

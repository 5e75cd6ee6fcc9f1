#include "brisvane/ssh/forward/error.hpp"

#include <fmt/core.h>

#include "brisvane/base/match.hpp"
#include "brisvane/base/text.hpp"

namespace brisvane::ssh {

std::string describe(const ForwardStartError& error) {
    using E = ForwardStartError;
    return match(
        error.value,
        [](const E::InvalidBindAddress& e) {
            return quote(e.text) + " is not an address to listen on: use localhost, * or an IP address";
        },
        [](const E::DynamicNotLoopback& e) {
            return "a SOCKS proxy listens only on loopback addresses, not on " + e.address.to_string();
        },
        [](E::MissingTarget e) {
            constexpr std::string_view KIND_NAMES[] = {"Local", "Remote", "Dynamic"};
            return fmt::format("a {} forward needs a target", KIND_NAMES[std::to_underlying(e.kind)]);
        },
        [](const E::ListenFailed& e) {
            return fmt::format("cannot listen on {}: {}", e.address.to_string(), describe(e.error));
        },
        [](const E::RemoteRefused& e) { return "the server refused to listen on " + e.address; },
        [](E::ConnectionClosed) -> std::string { return "the connection is closed"; });
}

std::string describe(const SocksError& error) {
    using E = SocksError;
    return match(
        error.value,
        [](E::NotSocks5 e) { return fmt::format("not a SOCKS5 client (version {})", e.version); },
        [](E::NoAcceptableMethod) -> std::string {
            return "the SOCKS client offers no method without authentication";
        },
        [](E::UnsupportedCommand e) {
            return fmt::format("the SOCKS client asked for command {}, not CONNECT", e.command);
        },
        [](E::UnsupportedAddressType e) {
            return fmt::format("the SOCKS client used address type {}", e.type);
        },
        [](E::InvalidHostName) -> std::string {
            return "the SOCKS client sent an empty or invalid host name";
        },
        [](E::ClosedDuringHandshake) -> std::string {
            return "the SOCKS client closed the connection during the handshake";
        });
}

std::string describe(const ForwardConnectionError& error) {
    using E = ForwardConnectionError;
    const auto target = [](const auto& e) { return format_host_port(e.host, e.port); };
    return match(
        error.value,
        [](E::TooManyConnections e) {
            return fmt::format("more than {} connections at once; a new one was closed", e.limit);
        },
        [](const E::AcceptFailed& e) { return "accepting a connection failed: " + describe(e.error); },
        [&](const E::ServerDidNotConnect& e) {
            return fmt::format("the server did not connect to {}: {}", target(e), describe(e.reason));
        },
        [&](const E::ServerDidNotAnswer& e) {
            return "the server did not answer the request to connect to " + target(e);
        },
        [](const SocksError& e) { return describe(e); },
        [](E::SocksHandshakeTimedOut) -> std::string {
            return "the SOCKS client did not finish its handshake";
        },
        [&](const E::CannotConnect& e) {
            return fmt::format("cannot connect to {}: {}", target(e), describe(e.error));
        },
        [&](const E::ConnectTimedOut& e) { return fmt::format("connecting to {} timed out", target(e)); },
        [](E::LocalNotReading e) {
            return fmt::format(
                "the local side did not read; more than {} bytes waited, so the connection was closed",
                e.limit);
        });
}

}  // namespace brisvane::ssh

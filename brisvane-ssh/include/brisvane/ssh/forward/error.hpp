#pragma once

#include <variant>

#include "brisvane/ssh/error.hpp"
#include "brisvane/ssh/forward/spec.hpp"

namespace brisvane::ssh {

/// Why a forward did not start.
struct ForwardStartError {
    struct InvalidBindAddress {
        std::string text;
    };
    struct DynamicNotLoopback {
        IpAddress address;
    };
    struct MissingTarget {
        ForwardKind kind;
    };
    struct ListenFailed {
        SocketAddress address;
        IoError error;
    };
    struct RemoteRefused {
        /// With its port.
        std::string address;
    };
    struct ConnectionClosed {};

    std::variant<InvalidBindAddress, DynamicNotLoopback, MissingTarget, ListenFailed, RemoteRefused,
                 ConnectionClosed>
        value;
};

std::string describe(const ForwardStartError& error);

/// Why the handshake with a client of a dynamic forward failed.
struct SocksError {
    struct NotSocks5 {
        std::uint8_t version;
    };
    struct NoAcceptableMethod {};
    struct UnsupportedCommand {
        std::uint8_t command;
    };
    struct UnsupportedAddressType {
        std::uint8_t type;
    };
    struct InvalidHostName {};
    struct ClosedDuringHandshake {};

    std::variant<NotSocks5, NoAcceptableMethod, UnsupportedCommand, UnsupportedAddressType, InvalidHostName,
                 ClosedDuringHandshake>
        value;
};

std::string describe(const SocksError& error);

/// Why one connection of a running forward failed.
struct ForwardConnectionError {
    struct TooManyConnections {
        std::uint64_t limit;
    };
    struct AcceptFailed {
        IoError error;
    };
    struct ServerDidNotConnect {
        std::string host;
        std::uint16_t port;
        ChannelOpenFailureReason reason;
    };
    struct ServerDidNotAnswer {
        std::string host;
        std::uint16_t port;
    };
    struct SocksHandshakeTimedOut {};
    struct CannotConnect {
        std::string host;
        std::uint16_t port;
        IoError error;
    };
    struct ConnectTimedOut {
        std::string host;
        std::uint16_t port;
    };
    struct LocalNotReading {
        std::uint64_t limit;
    };

    std::variant<TooManyConnections, AcceptFailed, ServerDidNotConnect, ServerDidNotAnswer, SocksError,
                 SocksHandshakeTimedOut, CannotConnect, ConnectTimedOut, LocalNotReading>
        value;
};

std::string describe(const ForwardConnectionError& error);

}  // namespace brisvane::ssh

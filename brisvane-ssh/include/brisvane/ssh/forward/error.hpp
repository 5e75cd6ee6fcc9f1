/*
 * Models what can go wrong with a port forward as plain values that can be copied into a status
 * and compared. The three outer types follow its life: starting to listen, the SOCKS handshake
 * with a client, and one connection of a running forward. Each wraps a variant, so a value holds
 * one reason together with the details of that reason. A handshake error travels inside a
 * connection error.
 */
#pragma once

#include <variant>

#include "brisvane/ssh/error.hpp"
#include "brisvane/ssh/forward/spec.hpp"

namespace brisvane::ssh {

/// Why a forward did not start.
struct ForwardStartError {
    struct InvalidBindAddress {
        std::string text;
        // The variant's comparison needs this from each alternative; without it the outer
        // defaulted operator== would be deleted.
        bool operator==(const InvalidBindAddress&) const = default;
    };
    struct DynamicNotLoopback {
        IpAddress address;
        bool operator==(const DynamicNotLoopback&) const = default;
    };
    struct MissingTarget {
        ForwardKind kind;
        bool operator==(const MissingTarget&) const = default;
    };
    // Also used alone in `ForwardLiveStatus::listen_failures`, where the forward did start on
    // other addresses.
    struct ListenFailed {
        SocketAddress address;
        IoError error;
        bool operator==(const ListenFailed&) const = default;
    };
    // Text, not a `SocketAddress`, because a remote bind address goes to the server as entered and
    // may be a name.
    struct RemoteRefused {
        /// With its port.
        std::string address;
        bool operator==(const RemoteRefused&) const = default;
    };
    struct ConnectionClosed {
        bool operator==(const ConnectionClosed&) const = default;
    };

    // A default-constructed value holds the first alternative, so it never means "no error";
    // `ForwardStatus` uses an empty optional for that.
    std::variant<InvalidBindAddress, DynamicNotLoopback, MissingTarget, ListenFailed, RemoteRefused,
                 ConnectionClosed>
        value;
    bool operator==(const ForwardStartError&) const = default;
};

// A bare alternative does not convert implicitly: wrap it first, as in
// `ForwardStartError{failure}`.
std::string describe(const ForwardStartError& error);

/// Why the handshake with a client of a dynamic forward failed.
struct SocksError {
    struct NotSocks5 {
        // The byte as received: 4 from a SOCKS4 client, or 71 ("G") from one that sends an HTTP
        // GET.
        std::uint8_t version;
        bool operator==(const NotSocks5&) const = default;
    };
    struct NoAcceptableMethod {
        bool operator==(const NoAcceptableMethod&) const = default;
    };
    struct UnsupportedCommand {
        std::uint8_t command;
        bool operator==(const UnsupportedCommand&) const = default;
    };
    struct UnsupportedAddressType {
        std::uint8_t type;
        bool operator==(const UnsupportedAddressType&) const = default;
    };
    struct InvalidHostName {
        bool operator==(const InvalidHostName&) const = default;
    };
    struct ClosedDuringHandshake {
        bool operator==(const ClosedDuringHandshake&) const = default;
    };

    std::variant<NotSocks5, NoAcceptableMethod, UnsupportedCommand, UnsupportedAddressType, InvalidHostName,
                 ClosedDuringHandshake>
        value;
    bool operator==(const SocksError&) const = default;
};

std::string describe(const SocksError& error);

/// Why one connection of a running forward failed.
struct ForwardConnectionError {
    struct TooManyConnections {
        std::uint64_t limit;
        bool operator==(const TooManyConnections&) const = default;
    };
    struct AcceptFailed {
        IoError error;
        bool operator==(const AcceptFailed&) const = default;
    };
    struct ServerDidNotConnect {
        std::string host;
        std::uint16_t port;
        ChannelOpenFailureReason reason;
        bool operator==(const ServerDidNotConnect&) const = default;
    };
    struct ServerDidNotAnswer {
        std::string host;
        std::uint16_t port;
        bool operator==(const ServerDidNotAnswer&) const = default;
    };
    struct SocksHandshakeTimedOut {
        bool operator==(const SocksHandshakeTimedOut&) const = default;
    };
    struct CannotConnect {
        std::string host;
        std::uint16_t port;
        IoError error;
        bool operator==(const CannotConnect&) const = default;
    };
    struct ConnectTimedOut {
        std::string host;
        std::uint16_t port;
        bool operator==(const ConnectTimedOut&) const = default;
    };
    struct LocalNotReading {
        std::uint64_t limit;
        bool operator==(const LocalNotReading&) const = default;
    };

    // `SocksError` is nested whole, so finding its reason takes a second visit, while the
    // handshake's timeout is an alternative out here.
    std::variant<TooManyConnections, AcceptFailed, ServerDidNotConnect, ServerDidNotAnswer, SocksError,
                 SocksHandshakeTimedOut, CannotConnect, ConnectTimedOut, LocalNotReading>
        value;
    // Two failures in a row with equal details compare equal, so `last_error` alone does not
    // reveal the second.
    bool operator==(const ForwardConnectionError&) const = default;
};

std::string describe(const ForwardConnectionError& error);

}  // namespace brisvane::ssh

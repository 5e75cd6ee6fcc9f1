#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "brisvane/base/address.hpp"
#include "brisvane/ssh/algorithms.hpp"
#include "brisvane/ssh/channel.hpp"
#include "brisvane/ssh/error.hpp"

namespace brisvane::ssh {

class Multiplexer;

/// An authenticated connection. Copies share it; it lasts until it is disconnected or lost, or until its last
/// copy, channel and listener are gone. All of these are used, and dropped, on the strand that connected.
class SshConnection {
public:
    explicit SshConnection(std::shared_ptr<Multiplexer> multiplexer) : multiplexer_(std::move(multiplexer)) {}

    /// What the latest key exchange agreed on.
    [[nodiscard]] const ConnectionDetails& details() const;

    /// Why the connection ended; nothing while it lasts.
    [[nodiscard]] std::optional<DisconnectReason> end_reason() const;
    [[nodiscard]] bool has_ended() const { return end_reason().has_value(); }
    /// Waits until the connection has ended. Its channels may still hold unread data then.
    Task<DisconnectReason> ended() const;

    /// The types of the channels that the server opened unasked and that were refused, each once: those of
    /// the protocol by name, any other as "unknown".
    [[nodiscard]] const std::vector<std::string>& refused_channel_types() const;

    /// Sends what was written and a goodbye, waiting briefly if the server is slow, and ends the connection.
    Task<> disconnect() const;

    [[nodiscard]] const std::shared_ptr<Multiplexer>& multiplexer() const { return multiplexer_; }

private:
    std::shared_ptr<Multiplexer> multiplexer_;
};

// Cancelling any of the tasks below leaks nothing: a channel that opens too late is closed again.

/// Asks the server to connect to a host on behalf of `originator`. Fails with `ForwardConnectFailed` or
/// `Disconnected`.
Task<SshResult<SshChannel>> open_direct_tcpip(SshConnection connection, std::string host, std::uint16_t port,
                                              SocketAddress originator);

/// `open_direct_tcpip` on our own behalf, which fails with `ForwardConnectUnanswered` after `limit`.
Task<SshResult<SshChannel>> open_gateway_channel(SshConnection connection, std::string host,
                                                 std::uint16_t port,
                                                 std::chrono::milliseconds limit = std::chrono::seconds(30));

enum class SubsystemError : std::uint8_t {
    /// The connection has ended, or the server opens no session.
    NoChannel,
    /// The server refused the subsystem, or ended the channel without an answer.
    Refused,
    DataBeforeReply,
    TimedOut,
};

/// Starts a subsystem such as "sftp" in a new session. `limit` holds for the session and again for the
/// subsystem.
Task<Result<SshChannel, SubsystemError>> open_subsystem_channel(SshConnection connection, std::string name,
                                                                std::chrono::milliseconds limit);

}  // namespace brisvane::ssh

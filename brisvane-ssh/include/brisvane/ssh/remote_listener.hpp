#pragma once

#include <memory>
#include <optional>
#include <string>

#include "brisvane/ssh/connection.hpp"

namespace brisvane::ssh {

struct RemoteForward;

/// A port on which the server listens for us. Dropping it withdraws the request without waiting for the
/// answer.
class RemoteListener {
public:
    RemoteListener(std::shared_ptr<Multiplexer> multiplexer, std::shared_ptr<RemoteForward> forward);
    RemoteListener(RemoteListener&&) noexcept = default;
    RemoteListener& operator=(RemoteListener&& other) noexcept;
    ~RemoteListener();

    /// The port that was asked for, or the one that the server chose for port 0.
    [[nodiscard]] std::uint16_t port() const;

    /// The next connection that the server accepted; nothing once the listener is cancelled or the SSH
    /// connection has ended. When cancelled, it has taken none.
    Task<std::optional<SshChannel>> accept();

    /// Takes no more connections and waits, without a time limit, until the server has answered that it
    /// stopped listening. Channels that were accepted go on.
    Task<> cancel_tcpip_forward();

private:
    std::shared_ptr<Multiplexer> multiplexer_;
    std::shared_ptr<RemoteForward> forward_;
};

/// Asks the server to listen. The address goes to the server as it stands. Fails with `Disconnected`, or with
/// `RequestRefused`, also when the server accepts port 0 without naming a port. If the task is cancelled,
/// whatever the server grants afterwards is withdrawn.
Task<SshResult<RemoteListener>> request_tcpip_forward(SshConnection connection, std::string bind_address,
                                                      std::uint16_t port);

}  // namespace brisvane::ssh

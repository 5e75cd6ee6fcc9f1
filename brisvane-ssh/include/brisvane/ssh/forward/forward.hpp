#pragma once

#include <chrono>
#include <memory>

#include "brisvane/base/async/watch.hpp"
#include "brisvane/ssh/connection.hpp"
#include "brisvane/ssh/forward/status.hpp"

namespace brisvane::ssh {

struct ForwardTimeLimits {
    std::chrono::milliseconds socks_handshake = std::chrono::seconds(10);
    /// For the server to connect to the target of a local or dynamic forward.
    std::chrono::milliseconds channel_open = std::chrono::seconds(30);
    /// For connecting to the target of a remote forward.
    std::chrono::milliseconds target_connect = std::chrono::seconds(10);
    /// For the local side to take something, once the most that may wait for it does.
    std::chrono::milliseconds local_stall = std::chrono::seconds(5);
    /// For the local side to close after we have.
    std::chrono::milliseconds linger = std::chrono::seconds(5);
    /// For the server to confirm that it no longer listens.
    std::chrono::milliseconds cancel = std::chrono::seconds(5);
};

/// A running forward, on the strand of its connection. Dropping it stops it and ends its connections. It
/// also stops by itself when the SSH connection ends, after passing on what had been received.
class StartedForward {
public:
    class Listeners;
    explicit StartedForward(std::unique_ptr<Listeners> listeners);
    StartedForward(StartedForward&&) noexcept;
    StartedForward& operator=(StartedForward&&) noexcept;
    ~StartedForward();

    /// The status, which any thread may read. It is told of the changes from now on.
    [[nodiscard]] Watcher<ForwardLiveStatus> status() const;

    /// Stops, and for a remote forward waits a limited time until the server has stopped listening.
    Task<> stop();

private:
    std::unique_ptr<Listeners> listeners_;
};

/// Starts to listen, here or on the server. After a failure, or when cancelled, nothing is left listening.
Task<Result<StartedForward, ForwardStartError>> start_forward(ForwardSpec spec, SshConnection connection,
                                                              ForwardTimeLimits limits = {});

}  // namespace brisvane::ssh

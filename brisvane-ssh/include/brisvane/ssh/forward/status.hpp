#pragma once

#include <vector>

#include "brisvane/ssh/forward/error.hpp"

namespace brisvane::ssh {

struct ListenAddress {
    /// With its port.
    std::string text;
    bool on_server = false;
    bool operator==(const ListenAddress&) const = default;
};

/// How a started forward is doing.
struct ForwardLiveStatus {
    std::vector<ListenAddress> listen_addresses;
    /// The addresses of "*" where it could not listen, while it listens on the others.
    std::vector<ForwardStartError::ListenFailed> listen_failures;
    /// That of the latest connection that failed.
    std::optional<ForwardConnectionError> last_error;
    std::uint64_t open_connections = 0;
    std::uint64_t total_connections = 0;
    /// It was stopped, or its SSH connection has ended.
    bool stopped = false;
    /// Other computers may be able to reach it.
    bool beyond_loopback = false;
    bool operator==(const ForwardLiveStatus&) const = default;
};

enum class ForwardState : std::uint8_t { Starting, Active, Failed, Stopped };

/// One entry of a session's list of forwards.
struct ForwardStatus {
    std::uint64_t id = 0;
    ForwardSpec spec;
    /// Set when the forward did not start.
    std::optional<ForwardStartError> start_error;
    /// Has a listen address once the forward has started.
    ForwardLiveStatus live;

    [[nodiscard]] ForwardState state() const {
        if (start_error) return ForwardState::Failed;
        if (live.stopped) return ForwardState::Stopped;
        return live.listen_addresses.empty() ? ForwardState::Starting : ForwardState::Active;
    }
    bool operator==(const ForwardStatus&) const = default;
};

}  // namespace brisvane::ssh

#pragma once

#include "brisvane/base/async/signal.hpp"
#include "brisvane/base/async/tcp.hpp"
#include "brisvane/ssh/forward/forward.hpp"
#include "socks.hpp"

namespace brisvane::ssh {

inline constexpr std::uint64_t MAX_FORWARD_CONNECTIONS = 256;

/// What the tasks of one forward have in common.
struct ForwardShared {
    SshConnection connection;
    /// Absent when each client names its own.
    std::optional<ForwardTarget> target;
    ForwardTimeLimits limits;
    Watch<ForwardLiveStatus> status;
    /// Ends every connection.
    Signal stop;

    void note_error(ForwardConnectionError error);
};

/// Gives a connection a task of its own, or closes it when the forward has too many.
void serve_local_connection(const std::shared_ptr<ForwardShared>& forward, TcpStream socket);
void serve_remote_connection(const std::shared_ptr<ForwardShared>& forward, SshChannel channel);

}  // namespace brisvane::ssh

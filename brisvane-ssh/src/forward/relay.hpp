#pragma once

#include "brisvane/ssh/forward/forward.hpp"

namespace brisvane::ssh {

/// The most that may wait here for a local side that does not read.
inline constexpr std::size_t MAX_WAITING_BYTES = 1U << 20;

/// Copies both ways, half-closes included, until both have ended. The only failure worth telling is
/// `LocalNotReading`.
Task<Result<void, ForwardConnectionError>> relay_forward_connection(ByteStream& socket, SshChannel& channel,
                                                                    ForwardTimeLimits limits);

/// Reads and drops until the stream ends. Closing a socket with unread input resets the connection, and the
/// other side may then lose what it was last sent.
Task<> discard_input(ByteStream& socket);

}  // namespace brisvane::ssh

#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "connection/channel_state.hpp"

namespace brisvane::ssh {

/// A request that the server listen, as the multiplexer keeps it and its `RemoteListener` reads it.
struct RemoteForward {
    enum class Phase : std::uint8_t { Requested, Listening, Cancelling, Over };

    std::string bind_address;
    /// 0 until the server names the port that it chose.
    std::uint16_t port = 0;
    Phase phase = Phase::Requested;
    /// Nobody wants its connections any more.
    bool withdrawn = false;
    std::deque<std::shared_ptr<ChannelState>> arrivals;
    /// Woken by every change above, and by the end of the connection.
    WaitList changed;
};

}  // namespace brisvane::ssh

#pragma once

#include <memory>
#include <optional>

#include "brisvane/base/bytes.hpp"
#include "brisvane/base/io_error.hpp"
#include "brisvane/base/path.hpp"

namespace brisvane::platform {

/// Where the user's SSH agent listens: the named pipe of OpenSSH for Windows, or `SSH_AUTH_SOCK` elsewhere.
std::optional<Path> agent_address();

/// A connection to an SSH agent. Reading and writing block.
class AgentPipe {
public:
    /// Waits a moment at most. Without an agent the error is `NotFound` or `ConnectionRefused`.
    static IoResult<std::shared_ptr<AgentPipe>> open(const Path& address);

    struct System;
    explicit AgentPipe(std::unique_ptr<System> system);
    ~AgentPipe();

    /// 0 when the agent has closed the connection.
    IoResult<std::size_t> read_some(MutableByteView buffer);
    IoResult<std::size_t> write_some(ByteView data);

    /// From any thread: no call waits any longer, now or later.
    void interrupt();

private:
    std::unique_ptr<System> system_;
};

}  // namespace brisvane::platform

#pragma once

// Requests to the SSH agent. Each has a connection of its own and can be cancelled at any point.

#include "brisvane/base/async/time.hpp"
#include "brisvane/base/path.hpp"
#include "brisvane/ssh/error.hpp"
#include "connection/agent_reply.hpp"

namespace brisvane::ssh {

/// The agent's keys: at least one.
Task<Result<std::vector<AgentKey>, AuthSkipReason>> list_agent_keys(Path address, Duration limit);

Task<Result<Bytes, AuthSkipReason>> sign_with_agent(Path address, Bytes key_blob, std::string algorithm,
                                                    Bytes data, Duration limit);

}  // namespace brisvane::ssh

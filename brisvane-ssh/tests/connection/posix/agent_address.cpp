/*
 * Shares the test agent's socket path as an immutable address.
 */
#include "connection/agent_address.hpp"

namespace brisvane::ssh {

std::shared_ptr<const Path> address_of(const testing::SshAgent& agent) {
    return std::make_shared<const Path>(agent.socket());
}

}  // namespace brisvane::ssh

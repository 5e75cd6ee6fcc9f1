#pragma once

#include "brisvane/ssh/client.hpp"
#include "connection/transport.hpp"

namespace brisvane::ssh {

/// Tries the configured methods in their order until the server lets the user in. After a partial success it
/// goes through them again, with what is left of each.
Task<SshResult<void>> authenticate(Transport& transport, const SshConnectConfig& config, Prompter& prompter);

}  // namespace brisvane::ssh

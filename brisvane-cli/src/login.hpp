#pragma once

// How every command gets its SSH connection. A failure has been reported when nothing comes back.

#include <optional>

#include "brisvane/session/destination.hpp"

namespace brisvane::cli {

struct LoginPlan {
    ssh::SshConnectConfig config;
    ssh::KnownHostsFiles known_hosts;
};

/// Fills in the user, the keys and the known hosts files, without touching the network.
std::optional<LoginPlan> plan_login(const session::Destination& destination);

/// Connects, asking on the console where needed, and warns when the key exchange is not post-quantum.
Task<std::optional<ssh::SshConnection>> log_in(LoginPlan plan);

/// Both steps in one.
Task<std::optional<ssh::SshConnection>> log_in(session::Destination destination);

}  // namespace brisvane::cli

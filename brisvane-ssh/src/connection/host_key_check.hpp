#pragma once

#include "brisvane/ssh/client.hpp"

namespace brisvane::ssh {

/// Succeeds if the known hosts files have the key, or if they do not name the host, the user accepts the key
/// and it is stored.
Task<SshResult<void>> check_host_key(const SshConnectConfig& config, const KnownHostsFiles& files,
                                     const PublicKey& key, Prompter& prompter);

}  // namespace brisvane::ssh

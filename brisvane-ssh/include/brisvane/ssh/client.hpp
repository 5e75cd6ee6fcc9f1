#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "brisvane/ssh/connection.hpp"
#include "brisvane/ssh/known_hosts.hpp"
#include "brisvane/ssh/prompter.hpp"

namespace brisvane::ssh {

inline constexpr std::uint16_t DEFAULT_SSH_PORT = 22;

struct SshConnectConfig {
    std::string host;
    std::uint16_t port = DEFAULT_SSH_PORT;
    std::string user;
    /// A leading "~" stands for the home folder.
    std::vector<Path> key_files = {};
    /// Where the usual key files were looked for, when none was named, to tell the user if none is there.
    std::vector<Path> key_files_sought = {};
    /// In the order in which they are tried.
    std::vector<AuthMethod> auth_methods = {config::ALL_AUTH_METHODS.begin(), config::ALL_AUTH_METHODS.end()};
    /// Offer only the key exchanges of `POST_QUANTUM_KEX`.
    bool require_post_quantum = false;
    /// Offer older algorithms after the usual ones.
    bool compatibility = false;

    /// For connecting and the first key exchange together, and again for each answer that needs no person.
    std::chrono::milliseconds connect_time_limit = std::chrono::seconds(15);
    /// How long the server may be silent before it is asked for a sign of life.
    std::chrono::milliseconds keepalive_interval = std::chrono::seconds(30);
    /// The connection is given up when so many keepalives in a row stay unanswered.
    unsigned keepalive_count_max = 3;

    /// The agent's pipe or socket, in place of the system's.
    std::optional<Path> agent_address = {};
};

/// Connects, checks the host key and logs in. Nothing about the user is sent before the host key is accepted.
/// `prompter` must outlive the task; the connection does not keep it. Cancelling the task closes the socket.
Task<SshResult<SshConnection>> connect_ssh(SshConnectConfig config, KnownHostsFiles known_hosts,
                                           Prompter& prompter);

}  // namespace brisvane::ssh

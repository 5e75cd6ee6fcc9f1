#pragma once

#include <deque>
#include <functional>

#include "brisvane/ssh/client.hpp"
#include "brisvane/ssh/testing/scripted_server.hpp"
#include "brisvane/testing/files.hpp"
#include "brisvane/testing/peers.hpp"

namespace brisvane::ssh {

/// Gives prepared answers and writes down what it was asked.
class ScriptedPrompter final : public Prompter {
public:
    Task<bool> confirm_unknown_host_key(PresentedHostKey key) override;
    Task<> warn_host_key_not_saved(PresentedHostKey key, KnownHostsError error) override;
    Task<> show_banner(std::string text) override;
    Task<std::optional<Secret>> ask_passphrase(Path key_file, unsigned attempt) override;
    Task<std::optional<Secret>> ask_password(std::string user, std::string host, unsigned attempt) override;
    Task<std::optional<std::vector<Secret>>> ask_keyboard_interactive(
        InteractiveQuestions questions) override;

    bool trusts_unknown_hosts = false;
    /// For passphrases, passwords and prompts alike, in turn. Nothing, or the end of the list, cancels.
    std::deque<std::optional<std::string>> answers;
    /// How long the user thinks about a host key.
    std::chrono::milliseconds delay{0};
    std::vector<std::string> asked;

private:
    std::optional<Secret> next_answer();
};

/// The arguments of `connect_ssh`, set up to trust a test's server and to log in to it. It never uses the
/// user's agent.
struct TestClient {
    explicit TestClient(const testing::SshServer& server);
    explicit TestClient(const ScriptedServer& server);

    Task<SshResult<SshConnection>> try_connect() { return connect_ssh(config, known_hosts, prompter); }
    /// The connection; a failure ends the test program.
    Task<SshConnection> connect();

    testing::TempDir folder;
    SshConnectConfig config;
    /// The server's keys are in the one file of `others`.
    KnownHostsFiles known_hosts;
    ScriptedPrompter prompter;

private:
    TestClient(std::uint16_t port, std::string user, const std::string& known_hosts_lines);
};

}  // namespace brisvane::ssh

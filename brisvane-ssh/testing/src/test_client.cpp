/*
 * Scripted answers to a login's questions, and a client that logs in to a test server with them.
 * Prompts are noted in `asked`, and those for a secret take their answer from the front of
 * `answers`, so a test must queue answers in the order in which the questions come. The client
 * keeps its files in a folder of its own and takes the port and known hosts from the server.
 */
#include "brisvane/ssh/testing/test_client.hpp"

#include <fmt/core.h>

#include "brisvane/base/async/time.hpp"
#include "brisvane/testing/wait.hpp"

namespace brisvane::ssh {

Task<bool> ScriptedPrompter::confirm_unknown_host_key(PresentedHostKey key) {
    asked.push_back(fmt::format("trust {}:{} {} {}", key.host, key.port, key.key_type, key.fingerprint));
    // Noted before the wait, so a test can see the question while its answer is still due.
    co_await sleep_for(delay);
    co_return trusts_unknown_hosts;
}

Task<> ScriptedPrompter::warn_host_key_not_saved(PresentedHostKey /*key*/, KnownHostsError error) {
    asked.push_back("not saved: " + describe(error));
    co_return;
}

Task<> ScriptedPrompter::show_banner(std::string text) {
    asked.push_back("banner " + text);
    co_return;
}

Task<std::optional<Secret>> ScriptedPrompter::ask_passphrase(Path key_file, unsigned attempt) {
    asked.push_back(fmt::format("passphrase {} {}", display_path(key_file.filename()), attempt));
    co_return next_answer();
}

Task<std::optional<Secret>> ScriptedPrompter::ask_password(std::string user, std::string host,
                                                           unsigned attempt) {
    asked.push_back(fmt::format("password {}@{} {}", user, host, attempt));
    co_return next_answer();
}

Task<std::optional<std::vector<Secret>>> ScriptedPrompter::ask_keyboard_interactive(
    InteractiveQuestions questions) {
    std::vector<Secret> given;
    for (const auto& prompt : questions.prompts) {
        asked.push_back(fmt::format("{}|{}|{}|{}", questions.name, questions.instruction, prompt.text,
                                    prompt.echo ? "shown" : "hidden"));
        auto answer = next_answer();
        // One cancelled prompt cancels the whole round, and the answers before it are dropped. A
        // round without prompts takes no answer and returns an empty list.
        if (!answer) co_return std::nullopt;
        given.push_back(std::move(*answer));
    }
    co_return given;
}

// A null entry and an empty queue both cancel, but the null entry is used up: after null and "x",
// the first question is cancelled and the second gets "x".
std::optional<Secret> ScriptedPrompter::next_answer() {
    if (answers.empty()) return std::nullopt;
    const std::optional<std::string> answer = std::move(answers.front());
    answers.pop_front();
    if (!answer) return std::nullopt;
    return Secret(*answer);
}

TestClient::TestClient(std::uint16_t port, std::string user, const std::string& known_hosts_lines)
    : config{.host = testing::LOOPBACK,
             .port = port,
             .user = std::move(user),
             .connect_time_limit = testing::PATIENCE,
             .agent_address = folder / "no-agent"},
      known_hosts{folder / "known_hosts", {folder / "other_known_hosts"}} {
    // The lines go into the other file; the client's own `known_hosts` is not created here.
    testing::write_file(known_hosts.others.front(), known_hosts_lines);
}

TestClient::TestClient(const testing::SshServer& server)
    : TestClient(server.port(), server.user(), server.known_hosts()) {
    config.key_files = {server.client_key()};
}

TestClient::TestClient(const ScriptedServer& server)
    : TestClient(server.port(), "ada", server.known_hosts()) {}

Task<SshConnection> TestClient::connect() {
    auto connection = co_await try_connect();
    if (!connection) fatal(describe(connection.error()));
    co_return std::move(*connection);
}

}  // namespace brisvane::ssh

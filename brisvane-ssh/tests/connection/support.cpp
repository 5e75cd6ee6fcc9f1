/*
 * Turns logins and shell sessions of the connection tests into text that a test can compare
 * directly. The login helpers are plain functions that block in run_async, while the shell helpers
 * are coroutines to be awaited inside a running one. A test opens a shell, may read up to a
 * marker, and then reads on to the end.
 */
#include "connection/support.hpp"

#include "brisvane/testing/host.hpp"

namespace brisvane::ssh {

std::string try_login(TestClient& client) {
    return run_async([&]() -> Task<std::string> { co_return outcome(co_await client.try_connect()); });
}

ConnectionDetails details_of_login(TestClient& client) {
    return run_async([&]() -> Task<ConnectionDetails> {
        const auto connection = co_await client.try_connect();
        EXPECT_EQ(outcome(connection), "ok");
        co_return connection ? connection->details() : ConnectionDetails{};
    });
}

std::string make_key(const Path& path, const std::string& type, const std::string& passphrase) {
    // A single derivation round (-a 1) keeps keys with a passphrase quick to write and to open.
    testing::output_on_host({"ssh-keygen", "-q", "-t", type, "-b", type == "rsa" ? "2048" : "256", "-a", "1",
                             "-N", passphrase, "-C", display_path(path.filename()), "-f",
                             testing::host_path(path)});
    return testing::read_file(Path(path).concat(".pub"));
}

Task<ShellChannel> open_shell(SshConnection connection) {
    auto shell = co_await open_shell_channel(std::move(connection), "xterm-256color", 100, 30);
    if (!shell) fatal(describe(shell.error()));
    co_return std::move(*shell);
}

Task<std::string> read_until(ShellChannel& shell, std::string text) {
    std::string output;
    // Searches all output so far, so a text split between two events is still found. An event that
    // ends the loop early is used up, and a later read_to_end will not see it.
    while (!output.contains(text)) {
        const ShellEvent event = co_await shell.next_event();
        if (!std::holds_alternative<ShellOutput>(event)) break;
        output += chars_of(std::get<ShellOutput>(event).data);
    }
    co_return output;
}

Task<ShellRun> read_to_end(ShellChannel& shell) {
    for (std::string output;;) {
        const ShellEvent event = co_await shell.next_event();
        if (const auto* reason = std::get_if<DisconnectReason>(&event))
            co_return ShellRun{output, describe(*reason)};
        if (const auto* exit = std::get_if<ShellExit>(&event)) {
            if (exit->status) co_return ShellRun{output, "status " + std::to_string(*exit->status)};
            co_return ShellRun{output, exit->signal ? "signal " + *exit->signal : "closed"};
        }
        output += chars_of(std::get<ShellOutput>(event).data);
    }
}

}  // namespace brisvane::ssh

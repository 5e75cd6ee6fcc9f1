// The SSH library's side of ssh_bench.py: brisvane-bench-ssh PORT USER KEY KNOWN_HOSTS (shell | download SIZE
// | upload SIZE)

#include "brisvane/base/async/runtime.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/ssh/shell.hpp"
#include "brisvane/ssh/testing/test_client.hpp"

namespace brisvane::ssh {
namespace {

// Opens one connection and does one action on it: leaving a shell, or moving bytes through the
// subsystem that the action names. transfer serves both directions, as it writes, closes its
// sending side and counts what comes back until a read gives nothing. run then compares that count
// with what the direction should return.
constexpr std::size_t BUFFER_BYTES = 64U << 10;
constexpr std::chrono::seconds LIMIT{30};

Task<> leave_shell(SshConnection connection) {
    ShellChannel shell = (co_await open_shell_channel(connection, "xterm", 80, 24)).value();
    shell.send(bytes_of("exit\r"));
    // Empty output to start with lets the loop take its first event; output is then dropped until
    // an event of another kind comes.
    ShellEvent event = ShellOutput{};
    while (std::holds_alternative<ShellOutput>(event)) event = co_await shell.next_event();
    if (!std::holds_alternative<ShellExit>(event)) fatal("the shell was lost");
}

/// Sends `size` bytes to the subsystem and gives the number that came back.
Task<std::size_t> transfer(SshConnection connection, std::string subsystem, std::size_t size) {
    SshChannel channel = (co_await open_subsystem_channel(connection, subsystem, LIMIT)).value();
    Bytes buffer(BUFFER_BYTES);
    // 1 MiB goes out as 16 buffers of 65,536 bytes, and a size of 0 writes nothing.
    for (std::size_t sent = 0; sent < size; sent += buffer.size()) {
        if (!co_await channel.write_all(buffer)) fatal("cannot write");
    }
    // Only the sending side closes, so the peer sees the end of the input and can still answer.
    if (!co_await channel.shutdown_write()) fatal("cannot write");
    std::size_t received = 0;
    while (const std::size_t count = (co_await channel.read_some(buffer)).value()) received += count;
    co_return received;
}

Task<> run(std::vector<std::string> arguments) {
    const SshConnectConfig config{.host = "127.0.0.1",
                                  .port = parse_integer<std::uint16_t>(arguments.at(0)).value(),
                                  .user = arguments.at(1),
                                  .key_files = {arguments.at(2)},
                                  .auth_methods = {AuthMethod::PublicKey}};
    ScriptedPrompter prompter;
    const auto connection = co_await connect_ssh(config, {arguments.at(3), {}}, prompter);
    if (!connection) fatal(describe(connection.error()));

    const std::string& action = arguments.at(4);
    if (action == "shell") {
        co_await leave_shell(*connection);
    } else {
        const std::size_t size = parse_integer<std::size_t>(arguments.at(5)).value();
        const bool uploads = action == "upload";
        // For 1,048,576 bytes, an upload sends them all and expects 0 back, and a download sends 0
        // and expects them all.
        if (co_await transfer(*connection, action, uploads ? size : 0) != (uploads ? 0 : size))
            fatal("bytes were lost");
    }
    co_await connection->disconnect();
}

}  // namespace
}  // namespace brisvane::ssh

int main(int argc, char** argv) {
    brisvane::Runtime::start().value()->block_on(brisvane::ssh::run({argv + 1, argv + argc}));
}

#include "session/connect.hpp"

#include <algorithm>
#include <utility>

#include "brisvane/base/match.hpp"
#include "brisvane/platform/environment.hpp"
#include "brisvane/ssh/shell.hpp"
#include "login.hpp"
#include "session/console_session.hpp"

namespace brisvane::cli {
namespace {

constexpr std::size_t MAX_TERMINAL_TYPE_BYTES = 64;

/// A server can make the terminal type, by asking it questions, and then not read the answers.
constexpr std::size_t MAX_UNSENT_BYTES = 4U << 20;

std::string terminal_type() {
    const auto name = platform::environment_variable("TERM");
    const bool usable = name && name->size() <= MAX_TERMINAL_TYPE_BYTES &&
                        std::ranges::all_of(*name, [](char c) { return c > ' ' && c <= '~'; });
    return usable ? *name : "xterm-256color";
}

class RemoteShell final : public Remote {
public:
    explicit RemoteShell(ssh::ShellChannel shell) : shell_(std::move(shell)) {}

    Task<std::variant<ByteView, SessionEnd>> receive() override {
        using Received = std::variant<ByteView, SessionEnd>;
        latest_ = co_await shell_.next_event();
        co_return match(
            latest_, [](const ssh::ShellOutput& output) -> Received { return ByteView(output.data); },
            [](const ssh::ShellExit& exit) -> Received {
                if (!exit.status && exit.signal) return SessionEnd{SessionEnd::KilledBySignal{*exit.signal}};
                return SessionEnd{SessionEnd::Exited{exit.status.value_or(0)}};
            },
            [](const ssh::DisconnectReason& reason) -> Received {
                return SessionEnd{SessionEnd::ConnectionEnded{reason}};
            });
    }

    Task<> send(EscapeScan typed) override {
        shell_.send(bytes_of(typed.bytes));
        if (shell_.unsent_bytes() > MAX_UNSENT_BYTES) co_await shell_.flushed();
    }

    Task<> flush() override { return shell_.flushed(); }
    void resize(platform::TerminalSize size) override { shell_.resize(size.columns, size.rows); }
    void end_input() override { shell_.send_eof(); }

private:
    ssh::ShellChannel shell_;
    ssh::ShellEvent latest_;
};

Task<Result<std::unique_ptr<Remote>, std::string>> open_shell(ssh::SshConnection connection,
                                                              platform::TerminalSize size) {
    auto shell = co_await ssh::open_shell_channel(connection, terminal_type(), size.columns, size.rows);
    if (!shell) co_return fail(describe(shell.error()));
    co_return std::make_unique<RemoteShell>(std::move(*shell));
}

}  // namespace

Task<ExitStatus> run_connect(session::Destination destination) {
    const std::optional<ssh::SshConnection> connection = co_await log_in(destination);
    if (!connection) co_return STATUS_NO_CONNECTION;

    const SessionEnd end = co_await run_console_session(
        [&](platform::TerminalSize size) { return open_shell(*connection, size); },
        EscapeScanner::Breaks::Refused);

    if (end.is<SessionEnd::UserDisconnect>()) co_await connection->disconnect();
    const ExitStatus status = report_session_end(destination.host, end);
    if (end.is<SessionEnd::Failed>()) co_await connection->disconnect();
    co_return status;
}

}  // namespace brisvane::cli

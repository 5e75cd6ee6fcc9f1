/*
 * Runs a Telnet session on the console, either straight to the host once the user has typed "yes",
 * or through a channel of an SSH server. Both ways meet in run_session, which gives the console
 * session a factory that wraps the byte stream as a Remote. On the SSH way the command and the
 * Telnet stream share one channel, so the command can wait for it to close before it disconnects.
 * A failure before the session starts gives STATUS_NO_CONNECTION.
 */
#include "session/telnet.hpp"

#include <utility>

#include <fmt/core.h>

#include "brisvane/base/address.hpp"
#include "brisvane/base/async/blocking.hpp"
#include "brisvane/base/async/time.hpp"
#include "login.hpp"
#include "messages.hpp"
#include "session/console_session.hpp"
#include "terminal/prompt.hpp"

namespace brisvane::cli {
namespace {

using Jump = std::optional<ssh::SshConnection>;

// Maps a Telnet error onto the SSH disconnect reasons, so that both kinds of session end are told
// in the same terms. A kind without a counterpart keeps its description as Other.
ssh::DisconnectReason reason_for(const telnet::TelnetError& error) {
    using E = telnet::TelnetError;
    if (const auto* lost = std::get_if<E::Lost>(&error.kind))
        return {ssh::DisconnectReason::ConnectionLost{lost->cause}};
    if (std::holds_alternative<E::TooManyNegotiations>(error.kind))
        return {ssh::DisconnectReason::TooManyNegotiations{}};
    return {ssh::DisconnectReason::Other{describe(error)}};
}

/// How long the SSH server may take to pass the last typing on to the Telnet server. On our goodbye it drops
/// whatever it still holds.
constexpr std::chrono::seconds HANDOVER_LIMIT{1};

/// The channel through the SSH server, for the Telnet stream, while the command too keeps hold of it.
class SharedChannel final : public ByteStream {
public:
    explicit SharedChannel(std::shared_ptr<ssh::SshChannel> channel) : channel_(std::move(channel)) {}

    Task<IoResult<std::size_t>> read_some(MutableByteView buffer) override {
        return channel_->read_some(buffer);
    }
    Task<IoResult<std::size_t>> write_some(ByteView data) override { return channel_->write_some(data); }
    Task<IoResult<void>> shutdown_write() override { return channel_->shutdown_write(); }

private:
    // Shared with run_through_jump, whose own pointer keeps the channel alive after the Telnet
    // stream lets go of this wrapper.
    std::shared_ptr<ssh::SshChannel> channel_;
};

class RemoteTelnet final : public Remote {
public:
    RemoteTelnet(std::unique_ptr<ByteStream> transport, Jump jump, platform::TerminalSize size)
        : stream_(
              telnet::start_telnet_stream(std::move(transport), "xterm-256color", {size.columns, size.rows})),
          jump_(std::move(jump)) {}

    Task<std::variant<ByteView, SessionEnd>> receive() override {
        const auto received = co_await stream_.receive();
        // An empty chunk means that the server ended its side, so it becomes ServerClosed below
        // instead of going on as data.
        if (received && !received->empty()) co_return *received;
        if (received) co_return SessionEnd{SessionEnd::ServerClosed{}};
        // When the SSH connection has itself ended, its reason wins: the Telnet stream sees no
        // more than the loss of its transport.
        const auto jump_end = jump_ ? jump_->end_reason() : std::nullopt;
        co_return SessionEnd{SessionEnd::ConnectionEnded{jump_end.value_or(reason_for(received.error()))}};
    }

    Task<> send(EscapeScan typed) override {
        const std::string_view bytes = typed.bytes;
        std::size_t sent = 0;
        // Positions are offsets into the typed bytes and must not fall, or the length below would
        // wrap around. With "x\r" and breaks at {2, 2}, "x\r" goes out first, then two breaks with
        // an empty input between them.
        for (const std::size_t position : typed.break_positions) {
            (void)co_await stream_.send_input(to_bytes(bytes.substr(sent, position - sent)));
            (void)co_await stream_.send_break();
            sent = position;
        }
        (void)co_await stream_.send_input(to_bytes(bytes.substr(sent)));
    }

    Task<> flush() override { return stream_.flushed(); }
    void resize(platform::TerminalSize size) override { (void)stream_.resize({size.columns, size.rows}); }

    // Telnet has no way to say so short of closing the connection.
    void end_input() override {}

private:
    telnet::TelnetStream stream_;
    Jump jump_;
};

Task<ExitStatus> run_session(std::string host, std::unique_ptr<ByteStream> transport, Jump jump) {
    // This lambda is a coroutine that reaches its captures through `start`, so `start` has to stay
    // a named local until the session is over. It moves the transport out, so a second call would
    // find none.
    const auto start =
        [&](platform::TerminalSize size) -> Task<Result<std::unique_ptr<Remote>, std::string>> {
        co_return std::make_unique<RemoteTelnet>(std::move(transport), jump, size);
    };
    co_return report_session_end(host, co_await run_console_session(start, EscapeScanner::Breaks::Allowed));
}

bool confirm_unencrypted_telnet(const TelnetArgs& args) {
    const std::string warning = fmt::format(
        "WARNING: the Telnet connection to {} is not encrypted.\n"
        "Anyone on the network path can read and change what you type, passwords\n"
        "included, and what the host sends. Use -J to go through an SSH server.\n",
        format_host_port(args.host, args.port));
    // A warning that could not be shown counts as a refusal. The answer comes back trimmed and in
    // lower case, so " YES" agrees, while "y" or a cancelled prompt does not.
    return show_console_message(warning) &&
           read_console_choice("Type 'yes' to connect without encryption: ") == "yes";
}

Task<ExitStatus> run_directly(TelnetArgs args) {
    // Asked before connecting, so a refusal means that the host was never contacted.
    if (!co_await run_blocking([args] { return confirm_unencrypted_telnet(args); })) {
        print_message("not connected: the unencrypted connection was declined");
        co_return STATUS_NO_CONNECTION;
    }
    auto transport = co_await telnet::connect_telnet(args.host, args.port);
    if (!transport) {
        print_message(describe(transport.error()));
        co_return STATUS_NO_CONNECTION;
    }
    co_return co_await run_session(args.host, std::move(*transport), std::nullopt);
}

Task<ExitStatus> run_through_jump(TelnetArgs args) {
    const Jump jump = co_await log_in(*args.jump);
    if (!jump) co_return STATUS_NO_CONNECTION;
    print_message(fmt::format("the connection is encrypted up to {}; beyond it, it is not", args.jump->host));

    ExitStatus status = STATUS_NO_CONNECTION;
    if (auto opened = co_await ssh::open_gateway_channel(*jump, args.host, args.port)) {
        const auto channel = std::make_shared<ssh::SshChannel>(std::move(*opened));
        status = co_await run_session(args.host, std::make_unique<SharedChannel>(channel), jump);
        // Once its last bytes are out, the Telnet stream ends its side of the channel. The SSH server passes
        // them on before it closes the channel, which it does when the Telnet server has hung up in turn.
        (void)co_await with_time_limit(HANDOVER_LIMIT, channel->closed());
    } else {
        print_message(describe(opened.error()));
    }
    // Both branches come here, so the SSH connection is ended in order even when the channel was
    // refused.
    co_await jump->disconnect();
    co_return status;
}

}  // namespace

Task<ExitStatus> run_telnet(TelnetArgs args) {
    // Both are coroutines that take their arguments by value, so the returned task refers to
    // nothing in this call.
    const auto run = args.jump ? run_through_jump : run_directly;
    return run(std::move(args));
}

}  // namespace brisvane::cli

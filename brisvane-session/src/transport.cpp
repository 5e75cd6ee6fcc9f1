/*
 * Gives the session one interface over two kinds of remote end, an SSH shell channel and a Telnet
 * stream. `receive` turns what each reports into either bytes or the reason why the session is
 * over. The SSH side relies on the channel to hold unsent input, while the Telnet side keeps its
 * own queue, which a spawned task writes out in order. `open_shell` and `open_telnet` build the
 * matching transport.
 */
#include "transport.hpp"

#include <deque>

#include "brisvane/base/async/strand.hpp"
#include "brisvane/base/match.hpp"
#include "brisvane/ssh/shell.hpp"
#include "brisvane/telnet/stream.hpp"

namespace brisvane::session {
namespace {

using Received = Result<ByteView, SessionEnd>;

class ShellTransport final : public Transport {
public:
    explicit ShellTransport(ssh::ShellChannel shell) : shell_(std::move(shell)) {}

    Task<Received> receive() override {
        co_return match(
            co_await shell_.next_event(),
            [](const ssh::ShellOutput& output) -> Received { return output.data; },
            [](const ssh::ShellExit& exit) -> Received {
                return fail(SessionEnd{SessionEnd::ShellClosed{exit.status, exit.signal}});
            },
            [](const ssh::DisconnectReason& reason) -> Received {
                return fail(SessionEnd{SessionEnd::ConnectionEnded{reason}});
            });
    }

    void send(Bytes input) override { shell_.send(input); }
    [[nodiscard]] bool is_backed_up() const override { return shell_.unsent_bytes() > 0; }
    // Does nothing for an SSH shell; only the Telnet transport passes a break on.
    void send_break() override {}
    void resize(term::GridSize size) override { shell_.resize(size.columns, size.rows); }

private:
    ssh::ShellChannel shell_;
};

class TelnetTransport final : public Transport {
public:
    TelnetTransport(telnet::TelnetStream stream, std::optional<ssh::SshConnection> gateway)
        : stream_(std::move(stream)), gateway_(std::move(gateway)), writing_(spawn(write_queued())) {}

    // Telnet reports no exit status, so an empty read, the end of the stream, becomes
    // `ShellClosed` without status or signal. An error means that the connection broke instead.
    Task<Received> receive() override {
        const auto output = co_await stream_.receive();
        if (!output) co_return fail(SessionEnd{SessionEnd::ConnectionEnded{reason_for(output.error())}});
        if (output->empty()) co_return fail(SessionEnd{SessionEnd::ShellClosed{}});
        co_return *output;
    }

    void send(Bytes input) override { queue(std::move(input)); }
    [[nodiscard]] bool is_backed_up() const override { return !queued_.empty(); }
    // Goes through the same queue as the input, so a break keeps its place among the bytes typed
    // before and after it.
    void send_break() override { queue(Break{}); }
    void resize(term::GridSize size) override {
        (void)stream_.resize({.columns = size.columns, .rows = size.rows});
    }

private:
    struct Break {};
    using Outgoing = std::variant<Bytes, Break>;

    void queue(Outgoing outgoing) {
        queued_.push_back(std::move(outgoing));
        more_queued_.wake_all();
    }

    Task<> write_queued() {
        // An entry is removed only after its write has finished, so `is_backed_up` stays true
        // while it is on its way. New input may be appended meanwhile: `push_back` on a deque
        // leaves references to its elements valid. A failed write is ignored here because
        // `receive` reports it.
        for (;; queued_.pop_front()) {
            while (queued_.empty()) co_await more_queued_.wait();
            Bytes* input = std::get_if<Bytes>(&queued_.front());
            (void)co_await (input ? stream_.send_input(std::move(*input)) : stream_.send_break());
        }
    }

    [[nodiscard]] ssh::DisconnectReason reason_for(const telnet::TelnetError& error) const {
        // When the gateway has ended, the loss of the stream is only a consequence, so the
        // gateway's own reason is the one to show.
        if (gateway_ && gateway_->has_ended()) return gateway_->end_reason().value();
        const auto* lost = std::get_if<telnet::TelnetError::Lost>(&error.kind);
        if (lost) return {ssh::DisconnectReason::ConnectionLost{lost->cause}};
        if (std::holds_alternative<telnet::TelnetError::TooManyNegotiations>(error.kind))
            return {ssh::DisconnectReason::TooManyNegotiations{}};
        return {ssh::DisconnectReason::Other{describe(error)}};
    }

    telnet::TelnetStream stream_;
    // Empty for a direct Telnet connection.
    std::optional<ssh::SshConnection> gateway_;
    std::deque<Outgoing> queued_;
    WaitList more_queued_;
    // Declared last so that the stream, queue and wait list exist before the task is spawned, and
    // are destroyed only after its handle.
    TaskHandle<> writing_;
};

}  // namespace

// Terminal type and size go along with the opening, so the shell starts at the right size. A
// failure here, such as a refused terminal, ends the session with that SSH error.
Task<Result<std::unique_ptr<Transport>, SessionEnd>> open_shell(ssh::SshConnection connection,
                                                                std::string terminal_type,
                                                                term::GridSize size) {
    auto shell = co_await ssh::open_shell_channel(std::move(connection), std::move(terminal_type),
                                                  size.columns, size.rows);
    if (!shell) co_return fail(SessionEnd{shell.error()});
    co_return std::make_unique<ShellTransport>(std::move(*shell));
}

std::unique_ptr<Transport> open_telnet(std::unique_ptr<ByteStream> stream,
                                       std::optional<ssh::SshConnection> gateway,
                                       std::string_view terminal_type, term::GridSize size) {
    return std::make_unique<TelnetTransport>(
        telnet::start_telnet_stream(std::move(stream), terminal_type,
                                    {.columns = size.columns, .rows = size.rows}),
        std::move(gateway));
}

}  // namespace brisvane::session

#include "session/console_session.hpp"

#include <chrono>
#include <utility>

#include "brisvane/base/async/time.hpp"
#include "brisvane/platform/console_events.hpp"
#include "terminal/console_output.hpp"

namespace brisvane::cli {
namespace {

using platform::ConsoleEvent;

constexpr platform::TerminalSize FALLBACK_SIZE{80, 24};

/// How long "~." waits for what was typed before it, since the server may be why the user gives up.
constexpr std::chrono::seconds LAST_INPUT_LIMIT{1};

SessionEnd failed(std::string message) {
    return {SessionEnd::Failed{std::move(message)}};
}

Task<SessionEnd> show_output(Remote& remote, ConsoleOutput& output) {
    for (;;) {
        auto received = co_await remote.receive();
        if (auto* end = std::get_if<SessionEnd>(&received)) co_return std::move(*end);
        const auto written = output.write(chars_of(std::get<ByteView>(received)));
        if (!written) co_return failed(describe(written.error()));
    }
}

Task<> send_last_input(Remote& remote, EscapeScan typed) {
    co_await remote.send(std::move(typed));
    co_await remote.flush();
}

Task<SessionEnd> pass_input(Receiver<ConsoleEvent> events, EscapeScanner scanner, Remote& remote) {
    while (const std::optional<ConsoleEvent> event = co_await events.receive()) {
        if (const auto* input = std::get_if<ConsoleEvent::Input>(&event->value)) {
            EscapeScan typed = scanner.scan(input->bytes);
            if (typed.disconnect) {
                co_await with_time_limit(LAST_INPUT_LIMIT, send_last_input(remote, std::move(typed)));
                co_return SessionEnd{SessionEnd::UserDisconnect{}};
            }
            co_await remote.send(std::move(typed));
        } else if (const auto* resize = std::get_if<ConsoleEvent::Resize>(&event->value)) {
            remote.resize(resize->size);
        } else if (const auto* failure = std::get_if<ConsoleEvent::Failed>(&event->value)) {
            co_return failed(describe(failure->error));
        }
    }
    remote.end_input();
    co_return co_await never<SessionEnd>();
}

}  // namespace

Task<SessionEnd> run_console_session(RemoteOpener open_remote, EscapeScanner::Breaks breaks) {
    const auto raw_mode = platform::ConsoleModeGuard::enter(platform::ConsoleMode::Raw);
    if (!raw_mode) co_return failed("cannot switch the terminal to raw mode: " + describe(raw_mode.error()));
    auto events = platform::spawn_console_input_thread();
    if (!events) co_return failed(describe(events.error()));
    const auto remote = co_await open_remote(platform::terminal_size().value_or(FALLBACK_SIZE));
    if (!remote) co_return failed(remote.error());

    // Each direction has its own loop, so output is still shown while a paste waits for room.
    ConsoleOutput output;
    auto first = co_await race(show_output(**remote, output),
                               pass_input(std::move(*events), EscapeScanner(breaks), **remote));
    SessionEnd end = std::visit([](SessionEnd& winner) { return std::move(winner); }, first);

    auto finished = output.finish();
    // The end is told on a line of its own, unless the shell ended and there is nothing to tell.
    if (finished && !end.is<SessionEnd::Exited>()) finished = output.end_line();
    co_return finished || end.is<SessionEnd::Failed>() ? std::move(end) : failed(describe(finished.error()));
}

}  // namespace brisvane::cli

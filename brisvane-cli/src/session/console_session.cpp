#include "session/console_session.hpp"

#include <chrono>
#include <utility>

#include "brisvane/base/async/race.hpp"
#include "brisvane/base/async/time.hpp"
#include "brisvane/platform/console_events.hpp"
#include "terminal/console_output.hpp"

namespace brisvane::cli {
namespace {

using platform::ConsoleEvent;

constexpr platform::TerminalSize FALLBACK_SIZE{80, 24};

/// How long "~." waits for what was typed before it, since the server may be why the user gives up.
constexpr std::chrono::seconds LAST_INPUT_LIMIT{1};

/// What is kept of the typing that comes before the other end is there; beyond it the console waits.
constexpr std::size_t MAX_TYPED_AHEAD_BYTES = 1U << 20;
/// Before the other end is there, nothing else could take Ctrl+C, so it gives up like "~.".
constexpr char CTRL_C = '\x03';

SessionEnd failed(std::string message) {
    return {SessionEnd::Failed{std::move(message)}};
}

/// What was typed while the other end was being started, for it once it is there.
struct TypedAhead {
    EscapeScan typed;
    std::optional<platform::TerminalSize> size;
};

/// Reads the console while the other end is being started, so that the user can give up on a server that
/// never answers. It finishes only when the user gives up or the console fails.
Task<SessionEnd> keep_typing_ahead(Receiver<ConsoleEvent>& events, EscapeScanner& scanner,
                                   TypedAhead& ahead) {
    while (ahead.typed.bytes.size() < MAX_TYPED_AHEAD_BYTES) {
        const std::optional<ConsoleEvent> event = co_await events.receive();
        if (!event) break;
        if (const auto* input = std::get_if<ConsoleEvent::Input>(&event->value)) {
            const EscapeScan typed = scanner.scan(input->bytes);
            if (typed.disconnect || typed.bytes.contains(CTRL_C))
                co_return SessionEnd{SessionEnd::UserDisconnect{}};
            for (const std::size_t position : typed.break_positions)
                ahead.typed.break_positions.push_back(ahead.typed.bytes.size() + position);
            ahead.typed.bytes += typed.bytes;
        } else if (const auto* resize = std::get_if<ConsoleEvent::Resize>(&event->value)) {
            ahead.size = resize->size;
        } else if (const auto* failure = std::get_if<ConsoleEvent::Failed>(&event->value)) {
            co_return failed(describe(failure->error));
        }
    }
    co_return co_await never<SessionEnd>();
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

    EscapeScanner scanner(breaks);
    TypedAhead ahead;
    auto opened = co_await race(open_remote(platform::terminal_size().value_or(FALLBACK_SIZE)),
                                keep_typing_ahead(*events, scanner, ahead));
    if (auto* given_up = std::get_if<SessionEnd>(&opened)) co_return std::move(*given_up);
    const auto& remote = std::get<0>(opened);
    if (!remote) co_return failed(remote.error());
    if (!ahead.typed.bytes.empty() || !ahead.typed.break_positions.empty())
        co_await (*remote)->send(std::move(ahead.typed));
    if (ahead.size) (*remote)->resize(*ahead.size);

    // Each direction has its own loop, so output is still shown while a paste waits for room.
    ConsoleOutput output;
    auto first =
        co_await race(show_output(**remote, output), pass_input(std::move(*events), scanner, **remote));
    SessionEnd end = std::visit([](SessionEnd& winner) { return std::move(winner); }, first);

    auto finished = output.finish();
    // The end is told on a line of its own, unless the shell ended and there is nothing to tell.
    if (finished && !end.is<SessionEnd::Exited>()) finished = output.end_line();
    co_return finished || end.is<SessionEnd::Failed>() ? std::move(end) : failed(describe(finished.error()));
}

}  // namespace brisvane::cli

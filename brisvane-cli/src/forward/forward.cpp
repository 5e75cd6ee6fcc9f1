/*
 * Logs in, starts each requested forward over that one connection and waits for Ctrl+C, a forward
 * that cannot start, or the end of the connection. keep_forwarding owns the running forwards and
 * gives each a reporter task that watches its status. run_forward races it against the interrupt,
 * turns the outcome into an exit status and then disconnects.
 */
#include "forward/forward.hpp"

#include <utility>

#include <fmt/core.h>

#include "brisvane/base/async/race.hpp"
#include "brisvane/base/async/strand.hpp"
#include "brisvane/platform/console_events.hpp"
#include "brisvane/ssh/forward/forward.hpp"
#include "login.hpp"
#include "messages.hpp"
#include "session/session_end.hpp"

namespace brisvane::cli {
namespace {

std::string listen_addresses_text(const ssh::ForwardLiveStatus& status) {
    std::string text;
    for (const ssh::ListenAddress& address : status.listen_addresses) {
        text += fmt::format("{}{}{}", text.empty() ? "" : ", ", address.text,
                            address.on_server ? " (on the server)" : "");
    }
    return text;
}

/// Prints why a connection of the forward failed, unless the one before it failed in the same way.
Task<> report_forward_errors(std::string name, Watcher<ssh::ForwardLiveStatus> status) {
    // The name and the watcher are taken by value because the task goes on after the loop that
    // spawned it has moved to the next forward. The status is read before the first wait, so an
    // error that is already there gets reported.
    std::string reported;
    do {
        const auto error = status.get().last_error;
        // In a do-while loop, continue goes to the condition, so this still waits for the next
        // change.
        if (!error || describe(*error) == reported) continue;
        reported = describe(*error);
        print_message(fmt::format("{}: {}", name, reported));
    } while (co_await status.changed());
}

/// Runs the forwards until one cannot start or the connection ends. Cancelling it stops them.
Task<SessionEnd> keep_forwarding(ssh::SshConnection connection, std::vector<ssh::ForwardSpec> specs) {
    std::vector<ssh::StartedForward> running;
    // Declared after the forwards and so destroyed before them: the reporters go first, then what
    // they watch.
    TaskGroup reporters;
    for (const ssh::ForwardSpec& spec : specs) {
        const std::string name = describe(spec);
        auto started = co_await ssh::start_forward(spec, connection);
        if (!started) {
            // One failed start ends the command; the forwards already in the vector go with it.
            co_return SessionEnd{
                SessionEnd::Failed{fmt::format("cannot start {}: {}", name, describe(started.error()))}};
        }
        const auto status = started->status();
        print_error_line(
            fmt::format("Forwarding {} (listening on {})", name, listen_addresses_text(status.get())));
        // Addresses that could not be listened on are only warnings once the forward as a whole
        // has started.
        for (const auto& failure : status.get().listen_failures)
            print_message(fmt::format("warning: {}: {}", name, describe(ssh::ForwardStartError{failure})));
        reporters.spawn(report_forward_errors(name, status));
        running.push_back(std::move(*started));
    }
    print_error_line("Forwarding; press Ctrl+C to stop.");
    co_return SessionEnd{SessionEnd::ConnectionEnded{co_await connection.ended()}};
}

}  // namespace

Task<ExitStatus> run_forward(ForwardArgs args) {
    auto plan = plan_login(args.destination);
    if (!plan) co_return STATUS_NO_CONNECTION;
    for (const std::string& forward : args.non_loopback) {
        print_message(fmt::format("warning: {} listens on a non-loopback address; other machines can connect",
                                  forward));
    }
    const std::optional<ssh::SshConnection> connection = co_await log_in(std::move(*plan));
    if (!connection) co_return STATUS_NO_CONNECTION;

    // Armed before any forward is announced, because a script may stop us as soon as it reads that line.
    auto interrupts = platform::listen_for_interrupts();
    // Without an interrupt source, the never-ending task leaves only keep_forwarding to finish the
    // race.
    const auto end =
        co_await unless(interrupts ? interrupts->receive() : never<std::optional<platform::Interrupt>>(),
                        keep_forwarding(*connection, std::move(args.forwards)));
    if (!end) clear_interrupt_echo();
    // An empty result means that Ctrl+C won, which is the normal way to stop and counts as
    // success.
    const ExitStatus status = end ? report_session_end(args.destination.host, *end) : STATUS_SUCCESS;
    co_await connection->disconnect();
    co_return status;
}

}  // namespace brisvane::cli

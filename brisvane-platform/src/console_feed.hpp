#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "brisvane/base/async/strand.hpp"
#include "brisvane/base/guarded.hpp"
#include "brisvane/platform/console_events.hpp"

namespace brisvane::platform {

inline constexpr std::size_t MAX_QUEUED_CONSOLE_EVENTS = 64;
inline constexpr std::size_t MAX_QUEUED_INTERRUPTS = 8;

/// The sending side of the console's events. Copies share the size that was last reported.
class ConsoleFeed {
public:
    /// Made by a task, on whose strand a thread's sends wait for room.
    explicit ConsoleFeed(Sender<ConsoleEvent> sender);

    [[nodiscard]] const Sender<ConsoleEvent>& sender() const { return sender_; }

    /// Blocks the calling thread until the event is queued; false when nobody listens any more.
    bool send_blocking(ConsoleEvent event) const;

    /// The event for a size that has not been reported yet.
    [[nodiscard]] std::optional<ConsoleEvent> poll_terminal_resize() const;

private:
    Sender<ConsoleEvent> sender_;
    Strand strand_;
    std::shared_ptr<Guarded<TerminalSize>> reported_size_;
};

/// Starts a thread that nobody joins: the process may end while it waits for the user.
IoResult<void> start_detached_thread(std::move_only_function<void()> body);

/// Runs the body of the thread that reads the console, and tells the session why it stopped, unless the
/// session has gone.
void read_console_until_done(const ConsoleFeed& feed, std::move_only_function<IoResult<void>()> reader);

}  // namespace brisvane::platform

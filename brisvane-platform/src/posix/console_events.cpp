/*
 * Turns signals and terminal input into events that other threads take from bounded channels. A
 * signal handler may do very little, so `note_signal` only writes the signal's number to a pipe,
 * and a detached thread reads it there and does the real work. The input thread waits on the
 * resize pipe and on stdin together, while the interrupt thread turns each number into a cause.
 * Each pipe is set up before its thread starts, so a signal that comes in between waits in the
 * pipe.
 */
#include "brisvane/platform/console_events.hpp"

#include <array>
#include <atomic>
#include <csignal>
#include <initializer_list>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include "console_feed.hpp"
#include "posix/signals.hpp"
#include "posix/system.hpp"

namespace brisvane::platform {
namespace {

// A longer paste arrives as several input events, and a cut may fall inside a UTF-8 character.
constexpr std::size_t READ_BYTES = 16384;

std::array<std::atomic<int>, NSIG> signal_pipes;

void note_signal(int signal) {
    // The interrupted code may be about to read errno, so the write must not change it.
    const int saved_errno = errno;
    const auto number = static_cast<char>(signal);
    // A full pipe has told of the signal already.
    [[maybe_unused]] const auto written = ::write(signal_pipes[signal], &number, 1);
    errno = saved_errno;
}

/// A descriptor from which a byte can be read each time one of the signals has arrived. A signal that was
/// ignored when the program started never arrives.
IoResult<int> pipe_for_signals(std::initializer_list<int> signals) {
    std::array<int, 2> ends{};
    // Only the write end is non-blocking: the handler must not wait, while the reading thread
    // should.
    if (::pipe2(ends.data(), O_CLOEXEC) != 0 || ::fcntl(ends[1], F_SETFL, O_NONBLOCK) != 0)
        return last_error();
    struct sigaction action{};
    action.sa_handler = note_signal;
    action.sa_flags = SA_RESTART;
    ::sigemptyset(&action.sa_mask);
    for (const int signal : signals) {
        // Stored before the signal is caught, since the handler looks its descriptor up here.
        signal_pipes[signal] = ends[1];
        BRISVANE_TRY(catch_signal(signal, action));
    }
    return ends[0];
}

/// The signal that arrived.
IoResult<int> take_signal(int pipe) {
    char number = 0;
    BRISVANE_TRY(system_call([&] { return ::read(pipe, &number, 1); }));
    return number;
}

Interrupt::Cause cause_of(int signal) {
    switch (signal) {
        case SIGTERM: return Interrupt::Cause::Terminate;
        case SIGHUP: return Interrupt::Cause::HangUp;
        default: return Interrupt::Cause::CtrlC;
    }
}

/// Returns when the terminal or the receiver has gone.
IoResult<void> console_input_reader(const ConsoleFeed& feed, int resize_pipe) {
    std::array<char, READ_BYTES> buffer{};
    std::array<pollfd, 2> sources{{{resize_pipe, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}}};
    // These are references, so they show what each poll writes into `sources`.
    const auto& [resized, typed] = sources;
    for (;;) {
        BRISVANE_TRY(system_call([&] { return ::poll(sources.data(), sources.size(), -1); }));
        if (resized.revents != 0) {
            // One byte is taken in a round; bytes left in the pipe make the next poll return at
            // once.
            BRISVANE_TRY(take_signal(resize_pipe));
            const auto resize = feed.poll_terminal_resize();
            if (resize && !feed.send_blocking(*resize)) return {};
        }
        if (typed.revents == 0) continue;

        const auto read = system_call([&] { return ::read(STDIN_FILENO, buffer.data(), buffer.size()); });
        // Stdin may have been made non-blocking by another program that shares it; the loop then
        // waits in poll again.
        if (!read && read.error().os_code == EAGAIN) continue;
        const auto count = static_cast<std::size_t>(BRISVANE_TRY(read));
        if (count == 0 || !feed.send_blocking({ConsoleEvent::Input{std::string(buffer.data(), count)}}))
            return {};
    }
}

}  // namespace

IoResult<Receiver<ConsoleEvent>> spawn_console_input_thread() {
    auto [sender, receiver] = bounded_channel<ConsoleEvent>(MAX_QUEUED_CONSOLE_EVENTS);
    const int resize_pipe = BRISVANE_TRY(pipe_for_signals({SIGWINCH}));
    BRISVANE_TRY(start_detached_thread([feed = ConsoleFeed(std::move(sender)), resize_pipe] {
        ::pthread_setname_np(::pthread_self(), "brisvane-input");
        read_console_until_done(feed, [&] { return console_input_reader(feed, resize_pipe); });
    }));
    return std::move(receiver);
}

IoResult<Receiver<Interrupt>> listen_for_interrupts() {
    auto [sender, receiver] = bounded_channel<Interrupt>(MAX_QUEUED_INTERRUPTS);
    const int pipe = BRISVANE_TRY(pipe_for_signals({SIGINT, SIGTERM, SIGHUP}));
    BRISVANE_TRY(start_detached_thread([interrupts = std::move(sender), pipe] {
        for (auto signal = take_signal(pipe); signal; signal = take_signal(pipe))
            interrupts.try_send({cause_of(*signal)});
    }));
    return std::move(receiver);
}

}  // namespace brisvane::platform

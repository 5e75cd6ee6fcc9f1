#include "console_feed.hpp"

#include <exception>
#include <future>
#include <system_error>
#include <thread>
#include <utility>

namespace brisvane::platform {
namespace {

/// Dropping `done` wakes whoever waits for it, so a runtime that stops does too.
Task<> send_when_there_is_room(Sender<ConsoleEvent> sender, ConsoleEvent event, std::promise<void> done) {
    co_await sender.send(std::move(event));
    done.set_value();
}

}  // namespace

ConsoleFeed::ConsoleFeed(Sender<ConsoleEvent> sender)
    : sender_(std::move(sender)),
      strand_(Strand::current()),
      reported_size_(std::make_shared<Guarded<TerminalSize>>(terminal_size().value_or(TerminalSize{}))) {}

bool ConsoleFeed::send_blocking(ConsoleEvent event) const {
    if (sender_.try_send(event) == SendStatus::Full) {
        std::promise<void> done;
        const std::future<void> queued = done.get_future();
        strand_.spawn(send_when_there_is_room(sender_, std::move(event), std::move(done))).detach();
        queued.wait();
    }
    return !sender_.is_closed();
}

std::optional<ConsoleEvent> ConsoleFeed::poll_terminal_resize() const {
    const auto size = terminal_size();
    if (!size || std::exchange(*reported_size_->lock(), *size) == *size) return std::nullopt;
    return ConsoleEvent{ConsoleEvent::Resize{*size}};
}

IoResult<void> start_detached_thread(std::move_only_function<void()> body) {
    try {
        std::thread(std::move(body)).detach();
        return {};
    } catch (const std::system_error& error) {
        return fail(IoError{IoErrorKind::Other, error.what()});
    }
}

void read_console_until_done(const ConsoleFeed& feed, std::move_only_function<IoResult<void>()> reader) {
    IoResult<void> read;
    try {
        read = reader();
    } catch (const std::exception&) {
        // Such as running out of memory: the session ends with a reason rather than the process without one.
        read = fail(IoError{IoErrorKind::Other, "the console input reader stopped unexpectedly"});
    }
    if (read) return;
    try {
        feed.send_blocking({ConsoleEvent::Failed{read.error()}});
    } catch (const std::exception&) {
        // Nobody can be told any more.
    }
}

}  // namespace brisvane::platform

#pragma once

#include <coroutine>
#include <memory>
#include <vector>

#include "brisvane/base/async/task.hpp"

namespace brisvane {

namespace detail {
struct Waiter;
}

/// One task's place in a `WaitList`. Await it straight after taking it, once any lock is released.
class [[nodiscard]] Wakeup {
public:
    Wakeup() = default;
    explicit Wakeup(std::shared_ptr<detail::Waiter> waiter) : waiter_(std::move(waiter)) {}
    Wakeup(Wakeup&&) noexcept = default;
    Wakeup& operator=(Wakeup&& other) noexcept {
        std::swap(waiter_, other.waiter_);
        return *this;
    }
    ~Wakeup();

    [[nodiscard]] static bool await_ready() noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting) noexcept;
    static void await_resume() noexcept {}

private:
    std::shared_ptr<detail::Waiter> waiter_;
};

/// The tasks that wait for some state to change: the condition variable of tasks.
///
///     while (queue.empty()) co_await changed.wait();
///
/// The list has no lock. It belongs to the state it reports on: on that state's strand, or under its
/// mutex. A woken task looks at the state again and only then takes from it, which is why a task that
/// is cancelled while it waits has taken nothing.
class WaitList {
public:
    /// Enters the running task into the list.
    Wakeup wait();
    /// Schedules every waiting task on its own strand. None of them runs inside this call.
    void wake_all();
    /// Runs the waiting tasks of this thread's strand inside this call, and schedules the others. Only for
    /// a handler of the reactor, where no task is on the stack: scheduling them would cost the strand
    /// another round of its queue and another look at its sockets. The list must outlive the call.
    void resume_all();

private:
    std::vector<std::shared_ptr<detail::Waiter>> waiters_;
};

/// Lets the strand's other tasks and its sockets have a turn.
Wakeup yield_now();

/// Yields if the running task has gone on for a while without waiting. Channels, sockets and `race`
/// await this first, so a loop over sources that are always ready cannot starve its strand.
class [[nodiscard]] Cooperate {
public:
    [[nodiscard]] static bool await_ready() noexcept;
    void await_suspend(std::coroutine_handle<> awaiting);
    static void await_resume() noexcept {}

private:
    Wakeup turn_;
};

/// Never finishes: the branch of a race that has nothing to wait for.
template <class T = void>
Task<T> never() {
    for (;;) co_await std::suspend_always();
}

}  // namespace brisvane

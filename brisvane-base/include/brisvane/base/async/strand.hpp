#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "brisvane/base/async/channel.hpp"
#include "brisvane/base/async/task.hpp"

namespace brisvane {

namespace detail {

class EventLoop;
class Fiber;

void abort(const std::shared_ptr<Fiber>& fiber);
bool has_ended(const Fiber& fiber);

template <class T>
Task<> deliver(Task<T> task, OneShotSender<ValueOf<T>> result) {
    std::optional<ValueOf<T>> value;
    {
        // The task's arguments are dropped before anyone hears that it has finished.
        Task<T> running = std::move(task);
        if constexpr (std::is_void_v<T>) {
            co_await running;
            value.emplace();
        } else {
            value.emplace(co_await running);
        }
    }
    result.send(std::move(*value));
}

}  // namespace detail

/// Owns a spawned task: dropping the handle cancels the task, unless it was detached.
template <class T = void>
class [[nodiscard]] TaskHandle {
public:
    TaskHandle() = default;
    TaskHandle(std::shared_ptr<detail::Fiber> fiber, Receiver<ValueOf<T>> result)
        : fiber_(std::move(fiber)), result_(std::move(result)) {}
    TaskHandle(TaskHandle&&) noexcept = default;
    TaskHandle& operator=(TaskHandle other) noexcept {
        std::swap(fiber_, other.fiber_);
        std::swap(result_, other.result_);
        return *this;
    }
    ~TaskHandle() { abort(); }

    /// Cancels the task. On the task's own strand it is gone when this returns, so it may borrow from
    /// the handle's owner; from elsewhere it goes soon after. A task that aborts itself goes at its
    /// next wait.
    void abort() {
        if (fiber_) detail::abort(fiber_);
    }

    /// Lets the task run on alone, until it ends or the runtime stops.
    void detach() { fiber_.reset(); }

    /// The task's result, given once; nothing when the task was cancelled.
    Task<std::optional<ValueOf<T>>> join() { return result_.receive(); }
    /// The same without waiting; nothing also while the task runs.
    std::optional<ValueOf<T>> try_join() { return result_.try_receive(); }

    /// Whether the handle owns a task that has neither finished nor been cancelled.
    [[nodiscard]] bool is_running() const { return fiber_ && !detail::has_ended(*fiber_); }

private:
    std::shared_ptr<detail::Fiber> fiber_;
    Receiver<ValueOf<T>> result_;
};

/// One of the runtime's threads. Its tasks take turns at their `co_await`s, so what only they touch
/// needs no lock. A socket stays on the strand that opened it.
class Strand {
public:
    explicit Strand(std::shared_ptr<detail::EventLoop> loop) : loop_(std::move(loop)) {}

    /// The strand of the running task.
    static Strand current();

    /// Schedules a task, from any thread. It never starts inside this call, and is dropped unstarted
    /// when the runtime has stopped.
    template <class T>
    TaskHandle<T> spawn(Task<T> task) const {
        auto [sender, receiver] = one_shot_channel<ValueOf<T>>();
        return {start(detail::deliver(std::move(task), std::move(sender))), std::move(receiver)};
    }

    /// Runs a plain function on the strand, from any thread.
    void post(std::move_only_function<void()> function) const;

private:
    [[nodiscard]] std::shared_ptr<detail::Fiber> start(Task<> task) const;

    std::shared_ptr<detail::EventLoop> loop_;
};

/// Schedules a task on the strand of the running one.
template <class T>
TaskHandle<T> spawn(Task<T> task) {
    return Strand::current().spawn(std::move(task));
}

/// Any number of tasks on the current strand that end with their owner.
class TaskGroup {
public:
    void spawn(Task<> task);
    /// Waits until none of the tasks is left.
    Task<> join();
    /// Cancels them all.
    void abort() { std::exchange(tasks_, {}).clear(); }

private:
    std::vector<TaskHandle<>> tasks_;
};

}  // namespace brisvane

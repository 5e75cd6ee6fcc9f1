#pragma once

#include <cstddef>
#include <tuple>
#include <variant>

#include "brisvane/base/async/task.hpp"
#include "brisvane/base/async/wait_list.hpp"

namespace brisvane {

namespace detail {

/// Runs a branch up to its first real wait; true when it finished without one.
bool start_branch(std::coroutine_handle<> branch);

template <class T>
bool start(const Task<T>& task) {
    return start_branch(TaskAccess::frame(task));
}

template <class T>
bool is_done(const Task<T>& task) {
    return TaskAccess::frame(task).done();
}

template <class T>
ValueOf<T> take(const Task<T>& task) {
    return TaskAccess::frame(task).promise().take();
}

/// Resumes the awaiting coroutine when the next of some started tasks finishes.
template <class... Ts>
struct AnyFinishes : std::suspend_always {
    explicit AnyFinishes(const Task<Ts>&... started) : promises{&TaskAccess::frame(started).promise()...} {}
    void await_suspend(std::coroutine_handle<> awaiting) const noexcept {
        for (PromiseBase* promise : promises) promise->continuation = awaiting;
    }

    PromiseBase* promises[sizeof...(Ts)];
};

template <std::size_t... Index, class... Ts>
std::variant<ValueOf<Ts>...> take_winner(std::index_sequence<Index...> /*indices*/, Task<Ts>&... tasks) {
    std::optional<std::variant<ValueOf<Ts>...>> winner;
    (void)((is_done(tasks) && (winner.emplace(std::in_place_index<Index>, take(tasks)), true)) || ...);
    (TaskAccess::destroy(tasks), ...);
    return std::move(*winner);
}

}  // namespace detail

/// Runs the tasks together until one finishes, and cancels the others at once. The result's `index()`
/// names the winner. Of those that are ready from the start, the first listed wins.
///
/// A loser that was receiving from a channel, reading a stream or joining a task has taken nothing,
/// so such races can be repeated in a loop. To keep longer work alive across races, `spawn` it and
/// race its `join()`.
template <class... Ts>
Task<std::variant<ValueOf<Ts>...>> race(Task<Ts>... tasks) {
    co_await Cooperate();
    if (!(detail::start(tasks) || ...)) co_await detail::AnyFinishes<Ts...>(tasks...);
    co_return detail::take_winner(std::index_sequence_for<Ts...>(), tasks...);
}

/// Runs the tasks together until all have finished.
template <class... Ts>
Task<std::tuple<ValueOf<Ts>...>> join_all(Task<Ts>... tasks) {
    (detail::start(tasks), ...);
    while (!(detail::is_done(tasks) && ...)) co_await detail::AnyFinishes<Ts...>(tasks...);
    co_return std::tuple<ValueOf<Ts>...>(detail::take(tasks)...);
}

/// The task's result, or nothing when `interruption` finishes first (or already has).
template <class Interruption, class T>
Task<std::optional<ValueOf<T>>> unless(Task<Interruption> interruption, Task<T> task) {
    auto winner = co_await race(std::move(interruption), std::move(task));
    if (winner.index() == 0) co_return std::nullopt;
    co_return std::optional<ValueOf<T>>(std::in_place, std::get<1>(std::move(winner)));
}

}  // namespace brisvane

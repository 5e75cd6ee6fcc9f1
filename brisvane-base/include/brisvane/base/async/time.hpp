#pragma once

#include <chrono>

#include "brisvane/base/async/race.hpp"

namespace brisvane {

using Clock = std::chrono::steady_clock;
using Duration = Clock::duration;
using Instant = Clock::time_point;

Task<> sleep_until(Instant deadline);

inline Task<> sleep_for(Duration duration) {
    return sleep_until(Clock::now() + duration);
}

/// The task's result, or nothing when the deadline comes first; the task is then cancelled.
template <class T>
Task<std::optional<ValueOf<T>>> with_deadline(Instant deadline, Task<T> task) {
    auto winner = co_await race(std::move(task), sleep_until(deadline));
    if (winner.index() == 1) co_return std::nullopt;
    co_return std::optional<ValueOf<T>>(std::in_place, std::get<0>(std::move(winner)));
}

template <class T>
Task<std::optional<ValueOf<T>>> with_time_limit(Duration limit, Task<T> task) {
    return with_deadline(Clock::now() + limit, std::move(task));
}

}  // namespace brisvane

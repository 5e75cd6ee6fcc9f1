#pragma once

#include <functional>

#include "brisvane/base/async/channel.hpp"

namespace brisvane {

/// Hands a job to the blocking pool of the running task's runtime and does not wait for it.
void spawn_blocking(std::move_only_function<void()> job);

/// Starts `work()` on the blocking pool now; the receiver gets its result.
template <class Work, class T = std::invoke_result_t<Work&>>
Receiver<ValueOf<T>> start_blocking(Work work) {
    auto [sender, receiver] = one_shot_channel<ValueOf<T>>();
    spawn_blocking([job = std::optional<Work>(std::move(work)), result = std::move(sender)]() mutable {
        ValueOf<T> value = [&]() -> ValueOf<T> {
            if constexpr (std::is_void_v<T>) {
                (*job)();
                return {};
            } else {
                return (*job)();
            }
        }();
        job.reset();  // whatever it captured is released before the waiting task goes on
        result.send(std::move(value));
    });
    return std::move(receiver);
}

/// Runs `work()`, which may block or take long, on the blocking pool and gives its result.
///
/// Cancelling does not stop the work; its result is then dropped. So `work` must own everything it
/// touches: capture by value or by `shared_ptr`, never by reference.
template <class Work, class T = std::invoke_result_t<Work&>>
Task<T> run_blocking(Work work) {
    auto result = start_blocking(std::move(work));
    [[maybe_unused]] auto value = co_await result.receive();
    if constexpr (!std::is_void_v<T>) co_return std::move(*value);
}

}  // namespace brisvane

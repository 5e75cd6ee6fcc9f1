#pragma once

#include <functional>

#include "brisvane/base/async/runtime.hpp"
#include "brisvane/base/async/time.hpp"
#include "brisvane/testing/wait.hpp"

namespace brisvane::testing {

/// Runs the task that `body()` makes on a runtime of its own, and gives its result. A task that hangs
/// ends the program. ASSERT_* cannot be used inside a coroutine; EXPECT_* can.
template <class Body>
auto run_async(Body body) {
    const auto runtime = Runtime::start().value();
    auto result = runtime->block_on(with_time_limit(2 * PATIENCE, body()));
    if (!result) fatal("the test's task did not finish");
    if constexpr (!std::is_same_v<decltype(body()), Task<>>) return std::move(*result);
}

/// `wait_until` for tasks: the strand goes on meanwhile.
inline Task<bool> eventually(std::function<bool()> condition) {
    for (const Instant deadline = Clock::now() + PATIENCE; !condition();) {
        if (Clock::now() > deadline) co_return false;
        co_await sleep_for(std::chrono::milliseconds(2));
    }
    co_return true;
}

}  // namespace brisvane::testing

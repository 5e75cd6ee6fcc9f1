#include "brisvane/testing/wait.hpp"

#include <thread>

namespace brisvane::testing {

bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    constexpr std::chrono::milliseconds POLL_INTERVAL{2};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(POLL_INTERVAL);
    }
    return true;
}

}  // namespace brisvane::testing

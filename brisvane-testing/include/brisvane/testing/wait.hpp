#pragma once

#include <chrono>
#include <functional>

namespace brisvane::testing {

/// How long a test waits for what should happen at once. Only a failing test waits this long.
inline constexpr std::chrono::seconds PATIENCE{60};

/// Blocks the thread until `condition` holds; false if it still does not after `limit`.
[[nodiscard]] bool wait_until(const std::function<bool()>& condition,
                              std::chrono::milliseconds limit = PATIENCE);

}  // namespace brisvane::testing

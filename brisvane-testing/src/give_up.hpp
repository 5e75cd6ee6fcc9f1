#pragma once

#include <stdexcept>
#include <string>

namespace brisvane::testing {

/// Ends the running test as failed. A helper cannot return from its caller, but GoogleTest reports
/// exceptions.
[[noreturn]] inline void give_up(const std::string& reason) {
    throw std::runtime_error(reason);
}

}  // namespace brisvane::testing

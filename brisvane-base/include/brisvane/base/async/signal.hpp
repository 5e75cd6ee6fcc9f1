#pragma once

#include <memory>

#include "brisvane/base/async/task.hpp"

namespace brisvane {

/// A flag that is raised once, from any task or thread, and that any number of tasks can wait for: a
/// request to stop, or the news that something has ended. Copies share the flag.
class Signal {
public:
    Signal();

    void raise() const;
    [[nodiscard]] bool is_raised() const;
    /// Waits until the flag is raised.
    Task<> raised() const;

private:
    struct State;
    static Task<> wait(std::shared_ptr<State> state);

    std::shared_ptr<State> state_;
};

}  // namespace brisvane

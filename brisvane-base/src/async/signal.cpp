/*
 * Keeps a flag that stays raised and the tasks that wait for it, both under one lock.
 */
#include "brisvane/base/async/signal.hpp"

#include <mutex>

#include "brisvane/base/async/wait_list.hpp"

namespace brisvane {

struct Signal::State {
    std::mutex mutex;
    bool raised = false;
    WaitList waiting;
};

Signal::Signal() : state_(std::make_shared<State>()) {}

void Signal::raise() const {
    const std::lock_guard lock(state_->mutex);
    state_->raised = true;
    state_->waiting.wake_all();
}

bool Signal::is_raised() const {
    const std::lock_guard lock(state_->mutex);
    return state_->raised;
}

Task<> Signal::raised() const {
    return wait(state_);
}

// Holds the state itself, so a wait may outlive its `Signal`.
Task<> Signal::wait(std::shared_ptr<State> state) {
    Wakeup wakeup;
    {
        const std::lock_guard lock(state->mutex);
        if (state->raised) co_return;
        // Registered under the lock that guarded the check, so a `raise` cannot fall between the
        // two and be missed.
        wakeup = state->waiting.wait();
    }
    co_await wakeup;
}

}  // namespace brisvane

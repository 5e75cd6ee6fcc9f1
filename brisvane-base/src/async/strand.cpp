/*
 * Hands tasks and functions to a loop from whichever thread asks, and keeps track of groups of
 * tasks.
 */
#include "brisvane/base/async/strand.hpp"

#include "event_loop.hpp"

namespace brisvane {

void detail::abort(const std::shared_ptr<Fiber>& fiber) {
    if (fiber->has_ended()) return;
    if (fiber->loop().is_current()) return fiber->abort();
    // A stopping loop drops this, but then aborts its fibers itself.
    fiber->loop().post([fiber] { fiber->abort(); });
}

bool detail::has_ended(const Fiber& fiber) {
    return fiber.has_ended();
}

Strand Strand::current() {
    return Strand(detail::EventLoop::current().shared_from_this());
}

void Strand::post(std::move_only_function<void()> function) const {
    loop_->post(std::move(function));
}

std::shared_ptr<detail::Fiber> Strand::start(Task<> task) const {
    auto fiber = std::make_shared<detail::Fiber>(loop_, detail::TaskAccess::release(task));
    // Adopted first: should the loop stop before the post, the start is dropped and the loop
    // aborts the fiber.
    if (loop_->adopt(fiber)) {
        loop_->post([fiber] { fiber->start(); });
    } else {
        fiber->abort();
    }
    return fiber;
}

void TaskGroup::spawn(Task<> task) {
    // Ended tasks are cleared out only when the vector is full, so a spawn with room to spare
    // scans nothing.
    if (tasks_.size() == tasks_.capacity()) {
        std::erase_if(tasks_, [](const TaskHandle<>& handle) { return !handle.is_running(); });
    }
    tasks_.push_back(brisvane::spawn(std::move(task)));
}

Task<> TaskGroup::join() {
    while (!tasks_.empty()) {
        if (tasks_.back().is_running()) {
            co_await tasks_.back().join();
        } else {
            tasks_.pop_back();
        }
    }
}

}  // namespace brisvane

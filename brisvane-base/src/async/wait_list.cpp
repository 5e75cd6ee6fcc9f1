#include "brisvane/base/async/wait_list.hpp"

#include "brisvane/base/async/race.hpp"
#include "event_loop.hpp"

namespace brisvane {

struct detail::Waiter {
    std::shared_ptr<Fiber> fiber = Fiber::current().shared_from_this();
    /// Set while the task is suspended on this waiter. Only its strand touches this.
    std::coroutine_handle<> suspended;
    /// Tells the list, on any thread, that nobody waits here any more.
    std::atomic<bool> abandoned = false;
};

namespace {

void wake(std::shared_ptr<detail::Waiter> waiter) {
    if (waiter->abandoned) return;
    detail::EventLoop& loop = waiter->fiber->loop();
    loop.post([waiter = std::move(waiter)] {
        if (const auto coroutine = std::exchange(waiter->suspended, nullptr))
            waiter->fiber->resume(coroutine);
    });
}

}  // namespace

Wakeup::~Wakeup() {
    if (!waiter_) return;
    waiter_->suspended = nullptr;
    waiter_->abandoned = true;
}

void Wakeup::await_suspend(std::coroutine_handle<> awaiting) noexcept {
    waiter_->suspended = awaiting;
}

Wakeup WaitList::wait() {
    // Losers of races pile up on a list that is seldom woken.
    if (waiters_.size() == waiters_.capacity()) {
        std::erase_if(waiters_, [](const auto& waiter) { return waiter->abandoned.load(); });
    }
    return Wakeup(waiters_.emplace_back(std::make_shared<detail::Waiter>()));
}

void WaitList::wake_all() {
    for (auto& waiter : waiters_) wake(std::move(waiter));
    waiters_.clear();
}

void WaitList::resume_all() {
    // A resumed task may wait on this list again, so it resumes from a list of its own.
    std::vector<std::shared_ptr<detail::Waiter>> woken;
    woken.swap(waiters_);
    for (auto& waiter : woken) {
        if (!waiter->fiber->loop().is_current()) {
            wake(std::move(waiter));
        } else if (const auto coroutine = std::exchange(waiter->suspended, nullptr)) {
            waiter->fiber->resume(coroutine);
        }
    }
    // Its memory serves the next waits, as after `wake_all`.
    woken.clear();
    if (waiters_.empty()) waiters_.swap(woken);
}

Wakeup yield_now() {
    auto waiter = std::make_shared<detail::Waiter>();
    wake(waiter);
    return Wakeup(std::move(waiter));
}

bool Cooperate::await_ready() noexcept {
    return detail::Fiber::current().may_go_on();
}

void Cooperate::await_suspend(std::coroutine_handle<> awaiting) {
    turn_ = yield_now();
    turn_.await_suspend(awaiting);
}

bool detail::start_branch(std::coroutine_handle<> branch) {
    Fiber::current().start_branch(branch);
    return branch.done();
}

}  // namespace brisvane

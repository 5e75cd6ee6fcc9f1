/*
 * Runs tasks on one thread through an Asio context. The loop keeps each adopted fiber until it
 * ends, and a fiber is the current one only while `resume` runs its coroutine. The lock covers
 * `stopping_` and the set of fibers, so other threads may post and adopt; a fiber's own state has
 * no lock.
 */
#include "event_loop.hpp"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>

#include "brisvane/base/result.hpp"

namespace brisvane::detail {
namespace {

/// How many operations a task may complete in a row before the others on its strand get a turn.
constexpr unsigned MAX_STEPS_PER_TURN = 32;

thread_local EventLoop* current_loop = nullptr;
thread_local Fiber* current_fiber = nullptr;

}  // namespace

EventLoop::EventLoop(std::shared_ptr<BlockingPool> pool) : pool_(std::move(pool)) {}

EventLoop& EventLoop::current() {
    if (!current_loop) fatal("an asynchronous operation was used outside the runtime");
    return *current_loop;
}

bool EventLoop::is_current() const {
    return current_loop == this;
}

void EventLoop::start() {
    thread_ = std::thread([this] { run(); });
}

void EventLoop::stop() {
    {
        const std::lock_guard lock(mutex_);
        // Set before the context stops: from here on nothing is adopted, so the set that `run`
        // empties is the last.
        stopping_ = true;
    }
    context_.stop();
    if (thread_.joinable()) thread_.join();
}

void EventLoop::run() {
    current_loop = this;
    const auto keep_running = boost::asio::make_work_guard(context_);
    context_.run();

    // The fibers are taken out first, because each abort comes back to `forget`, which takes the
    // same lock and erases from `fibers_`.
    decltype(fibers_) left;
    {
        const std::lock_guard lock(mutex_);
        left.swap(fibers_);
    }
    for (const auto& fiber : left) fiber->abort();
    // Queued handlers refer to this loop, and would keep it alive for ever.
    context_.restart();
    context_.poll();
}

void EventLoop::post(std::move_only_function<void()> function) {
    const std::lock_guard lock(mutex_);
    if (!stopping_) boost::asio::post(context_, std::move(function));
}

bool EventLoop::adopt(const std::shared_ptr<Fiber>& fiber) {
    const std::lock_guard lock(mutex_);
    return !stopping_ && fibers_.insert(fiber).second;
}

void EventLoop::forget(const std::shared_ptr<Fiber>& fiber) {
    const std::lock_guard lock(mutex_);
    fibers_.erase(fiber);
}

Fiber& Fiber::current() {
    if (!current_fiber) fatal("a wait was begun outside a task");
    return *current_fiber;
}

void Fiber::resume(std::coroutine_handle<> coroutine) {
    // A wake-up may arrive after the fiber has ended, when the coroutine it names is already
    // destroyed.
    if (!root_) return;
    steps_ = 0;
    running_ = true;
    current_fiber = this;
    coroutine.resume();
    current_fiber = nullptr;
    running_ = false;
    if (abort_wanted_ || root_.done()) end();
}

void Fiber::abort() {
    abort_wanted_ = true;
    if (root_ && !running_) end();
}

void Fiber::end() {
    // The loop may hold the last reference, which `forget` drops.
    const auto self = shared_from_this();
    ended_ = true;
    // Cleared before the coroutines are destroyed, so a destructor that aborts this fiber again
    // finds nothing to do.
    std::exchange(root_, nullptr).destroy();
    loop_->forget(self);
}

bool Fiber::may_go_on() {
    return ++steps_ <= MAX_STEPS_PER_TURN;
}

void Fiber::start_branch(std::coroutine_handle<> branch) {
    // With 30 steps before and 5 in the branch the count ends at 35, so the next `may_go_on`
    // refuses.
    const unsigned before = std::exchange(steps_, 0);
    branch.resume();
    steps_ += before;
}

}  // namespace brisvane::detail

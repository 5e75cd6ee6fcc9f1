#pragma once

#include <atomic>
#include <coroutine>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <utility>

#include <boost/asio/io_context.hpp>

namespace brisvane::detail {

class BlockingPool;
class Fiber;

/// A strand's thread, its reactor and the tasks that live on it.
class EventLoop : public std::enable_shared_from_this<EventLoop> {
public:
    explicit EventLoop(std::shared_ptr<BlockingPool> pool);

    /// The loop whose thread this is.
    static EventLoop& current();
    [[nodiscard]] bool is_current() const;

    void start();
    /// Cancels the loop's tasks and ends its thread.
    void stop();

    /// Runs the function on the loop's thread; once the loop is stopping it is dropped instead.
    void post(std::move_only_function<void()> function);

    /// Keeps a fiber alive until it ends. False, and nothing is kept, once the loop is stopping.
    bool adopt(const std::shared_ptr<Fiber>& fiber);
    void forget(const std::shared_ptr<Fiber>& fiber);

    boost::asio::io_context& context() { return context_; }
    BlockingPool& pool() { return *pool_; }

private:
    void run();

    boost::asio::io_context context_{1};
    std::shared_ptr<BlockingPool> pool_;
    std::thread thread_;
    std::mutex mutex_;
    bool stopping_ = false;
    std::unordered_set<std::shared_ptr<Fiber>> fibers_;
};

/// A spawned task with everything that it awaits. All but `has_ended` is for its loop's thread only.
class Fiber : public std::enable_shared_from_this<Fiber> {
public:
    Fiber(std::shared_ptr<EventLoop> loop, std::coroutine_handle<> root)
        : loop_(std::move(loop)), root_(root) {}

    /// The fiber that is running on this thread.
    static Fiber& current();

    [[nodiscard]] EventLoop& loop() const { return *loop_; }
    [[nodiscard]] bool has_ended() const { return ended_; }

    void start() { resume(root_); }
    /// Resumes one of the fiber's coroutines.
    void resume(std::coroutine_handle<> coroutine);
    /// Destroys the fiber's coroutines: now, or, while they run, when they next wait.
    void abort();

    /// Counts one step taken without waiting; false when the fiber should yield first.
    bool may_go_on();
    /// Starts a branch of a race with a fresh count of steps. If it yielded at once, a later branch could
    /// win although this one is ready.
    void start_branch(std::coroutine_handle<> branch);

private:
    void end();

    std::shared_ptr<EventLoop> loop_;
    std::coroutine_handle<> root_;
    unsigned steps_ = 0;
    bool running_ = false;
    bool abort_wanted_ = false;
    std::atomic<bool> ended_ = false;
};

}  // namespace brisvane::detail

#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace brisvane::detail {

/// Threads for work that blocks. They start when needed and end when they have been idle for a while.
class BlockingPool : public std::enable_shared_from_this<BlockingPool> {
public:
    ~BlockingPool();

    void submit(std::move_only_function<void()> job);
    /// Waits at most `grace` for the jobs to be done and the threads to end, and then until those that ended
    /// are gone, with what each kept for itself.
    void stop(std::chrono::milliseconds grace);

private:
    using Threads = std::list<std::thread>;

    void work(Threads::iterator self);
    /// Takes the threads that have left `work`, for the caller to join without the lock.
    Threads take_ended();

    std::mutex mutex_;
    std::condition_variable job_waiting_;
    std::condition_variable thread_ended_;
    std::deque<std::move_only_function<void()>> jobs_;
    /// The threads that run a job or wait for one.
    Threads running_;
    /// Threads that have left `work` but may still be ending. Until they are joined, the system and the
    /// libraries may still hold what they keep for each thread, and free it only as the thread goes.
    Threads ended_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace brisvane::detail

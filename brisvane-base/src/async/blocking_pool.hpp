#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace brisvane::detail {

/// Threads for work that blocks. They start when needed and end when they have been idle for a while.
class BlockingPool : public std::enable_shared_from_this<BlockingPool> {
public:
    void submit(std::move_only_function<void()> job);
    /// Waits at most `grace` for the jobs to be done and the threads to end.
    void stop(std::chrono::milliseconds grace);

private:
    void work();

    std::mutex mutex_;
    std::condition_variable job_waiting_;
    std::condition_variable thread_ended_;
    std::deque<std::move_only_function<void()>> jobs_;
    std::size_t threads_ = 0;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace brisvane::detail

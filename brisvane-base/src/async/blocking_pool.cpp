#include "blocking_pool.hpp"

#include <system_error>
#include <thread>

#include "brisvane/base/async/blocking.hpp"
#include "brisvane/base/result.hpp"
#include "event_loop.hpp"

namespace brisvane {
namespace detail {
namespace {

constexpr std::size_t MAX_THREADS = 128;
constexpr std::chrono::seconds MAX_IDLE_TIME{10};

}  // namespace

void BlockingPool::submit(std::move_only_function<void()> job) {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    if (jobs_.size() <= idle_ || threads_ == MAX_THREADS) return job_waiting_.notify_one();
    try {
        std::thread([self = shared_from_this()] { self->work(); }).detach();
        ++threads_;
    } catch (const std::system_error& error) {
        // The job can wait for a busy thread, as long as there is one.
        if (threads_ == 0) fatal(error.what());
    }
}

void BlockingPool::stop(std::chrono::milliseconds grace) {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    job_waiting_.notify_all();
    thread_ended_.wait_for(lock, grace, [this] { return threads_ == 0; });
}

void BlockingPool::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        job_waiting_.wait_for(lock, MAX_IDLE_TIME, [this] { return stopping_ || !jobs_.empty(); });
        --idle_;
        if (jobs_.empty()) break;
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
    }
    --threads_;
    thread_ended_.notify_all();
}

}  // namespace detail

void spawn_blocking(std::move_only_function<void()> job) {
    detail::EventLoop::current().pool().submit(std::move(job));
}

}  // namespace brisvane

#include "blocking_pool.hpp"

#include <system_error>

#include "brisvane/base/async/blocking.hpp"
#include "brisvane/base/result.hpp"
#include "event_loop.hpp"

namespace brisvane {
namespace detail {
namespace {

constexpr std::size_t MAX_THREADS = 128;
constexpr std::chrono::seconds MAX_IDLE_TIME{10};

void join_all(std::list<std::thread>& threads) {
    for (std::thread& thread : threads) thread.join();
}

}  // namespace

// Threads that end after `stop` gave up on them are let go: the last holder may be one of them, which cannot
// join itself.
BlockingPool::~BlockingPool() {
    for (std::thread& thread : ended_) thread.detach();
}

void BlockingPool::submit(std::move_only_function<void()> job) {
    Threads ended = [&] {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (jobs_.size() <= idle_ || running_.size() == MAX_THREADS) {
            job_waiting_.notify_one();
        } else {
            // The thread waits for the lock before it looks at its place in the list.
            const auto self = running_.emplace(running_.end());
            try {
                *self = std::thread([pool = shared_from_this(), self] { pool->work(self); });
            } catch (const std::system_error& error) {
                running_.erase(self);
                // The job can wait for a busy thread, as long as there is one.
                if (running_.empty()) fatal(error.what());
            }
        }
        return take_ended();
    }();
    join_all(ended);
}

void BlockingPool::stop(std::chrono::milliseconds grace) {
    Threads ended = [&] {
        std::unique_lock lock(mutex_);
        stopping_ = true;
        job_waiting_.notify_all();
        thread_ended_.wait_for(lock, grace, [this] { return running_.empty(); });
        return take_ended();
    }();
    join_all(ended);
}

BlockingPool::Threads BlockingPool::take_ended() {
    Threads ended;
    ended.splice(ended.end(), ended_);
    return ended;
}

void BlockingPool::work(Threads::iterator self) {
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
    ended_.splice(ended_.end(), running_, self);
    thread_ended_.notify_all();
}

}  // namespace detail

void spawn_blocking(std::move_only_function<void()> job) {
    detail::EventLoop::current().pool().submit(std::move(job));
}

}  // namespace brisvane

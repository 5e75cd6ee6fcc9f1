/*
 * Owns the loops and the pool of blocking threads that they share. Strands are handed out in turn,
 * and the destructor stops the loops, whose tasks can submit jobs, before the pool.
 */
#include "brisvane/base/async/runtime.hpp"

#include <algorithm>
#include <condition_variable>

#include <boost/asio/steady_timer.hpp>

#include "blocking_pool.hpp"
#include "event_loop.hpp"

namespace brisvane {
namespace {

struct Completion {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
};

// The completion is shared because the waiting thread can return while this coroutine is still
// letting go of the mutex.
Task<> run_and_tell(Task<> task, std::shared_ptr<Completion> completion) {
    co_await task;
    const std::lock_guard lock(completion->mutex);
    completion->done = true;
    completion->changed.notify_one();
}

}  // namespace

Runtime::Runtime(RuntimeOptions options)
    : options_(options), pool_(std::make_shared<detail::BlockingPool>()) {}

IoResult<std::unique_ptr<Runtime>> Runtime::start(RuntimeOptions options) {
    std::unique_ptr<Runtime> runtime(new Runtime(options));
    try {
        for (unsigned count = std::max(options.strands, 1U); count > 0; --count) {
            auto loop = std::make_shared<detail::EventLoop>(runtime->pool_);
            // The first timer makes the reactor, which can fail: here, and not in some task later.
            const boost::asio::steady_timer probe(loop->context());
            // Listed before it starts: if a later step throws, the destructor of `runtime` stops
            // every loop in the list, and one without a thread is not joined.
            runtime->loops_.push_back(loop);
            loop->start();
        }
    } catch (const std::exception& error) {
        return fail(IoError{IoErrorKind::Other, error.what()});
    }
    return runtime;
}

Runtime::~Runtime() {
    for (const auto& loop : loops_) loop->stop();
    pool_->stop(options_.blocking_grace);
}

Strand Runtime::next_strand() {
    return Strand(loops_[next_++ % loops_.size()]);
}

void Runtime::wait_for(Task<> task) {
    const auto completion = std::make_shared<Completion>();
    // The caller's thread blocks until the task is done, so it must not be the first loop's own
    // thread, which runs the task.
    Strand(loops_.front()).spawn(run_and_tell(std::move(task), completion)).detach();
    std::unique_lock lock(completion->mutex);
    completion->changed.wait(lock, [&] { return completion->done; });
}

}  // namespace brisvane

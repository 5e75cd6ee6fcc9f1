/*
 * Suspends the awaiting task until a deadline by waiting on a one-entry list that a timer on the
 * current event loop resumes.
 */
#include "brisvane/base/async/time.hpp"

#include <boost/asio/steady_timer.hpp>

#include "event_loop.hpp"

namespace brisvane {

Task<> sleep_until(Instant deadline) {
    boost::asio::steady_timer timer(detail::EventLoop::current().context(), deadline);
    WaitList expired;
    // The wait is registered before the list moves into the handler, which then owns it.
    Wakeup wakeup = expired.wait();
    timer.async_wait([expired = std::move(expired)](auto /*error*/) mutable { expired.resume_all(); });
    co_await wakeup;
}

}  // namespace brisvane

#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

#include "brisvane/base/async/strand.hpp"
#include "brisvane/base/io_error.hpp"

namespace brisvane {

namespace detail {
class BlockingPool;
}

struct RuntimeOptions {
    /// The number of strands, each a thread.
    unsigned strands = 1;
    /// How long stopping waits for blocking jobs. Those that take longer, such as a prompt that nobody
    /// answers, are left behind.
    std::chrono::milliseconds blocking_grace{2000};
};

/// The threads on which tasks run. They sleep until a socket, a timer or another thread wakes them.
class Runtime {
public:
    static IoResult<std::unique_ptr<Runtime>> start(RuntimeOptions options = {});

    /// Cancels every task that is left, each on its own strand, and stops the threads.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The strands in turn, so that independent work spreads over them.
    Strand next_strand();

    /// Runs a task on the first strand and blocks the calling thread, which must not be a strand,
    /// until it has finished.
    template <class T>
    T block_on(Task<T> task) {
        TaskHandle<T> handle = Strand(loops_.front()).spawn(std::move(task));
        std::optional<ValueOf<T>> value;
        wait_for(keep_result(handle, value));
        if constexpr (!std::is_void_v<T>) return std::move(*value);
    }

private:
    explicit Runtime(RuntimeOptions options);

    template <class T>
    static Task<> keep_result(TaskHandle<T>& handle, std::optional<ValueOf<T>>& value) {
        value.emplace(*co_await handle.join());
    }
    void wait_for(Task<> task);

    RuntimeOptions options_;
    std::shared_ptr<detail::BlockingPool> pool_;
    std::vector<std::shared_ptr<detail::EventLoop>> loops_;
    std::atomic<std::size_t> next_ = 0;
};

}  // namespace brisvane

#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace brisvane {

/// `T`, or an empty placeholder where `T` is `void` and a value is needed.
template <class T>
using ValueOf = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

namespace detail {

struct PromiseBase {
    struct HandBack : std::suspend_always {
        std::coroutine_handle<> to;
        [[nodiscard]] std::coroutine_handle<> await_suspend(std::coroutine_handle<> /*done*/) const noexcept {
            return to;
        }
    };

    std::coroutine_handle<> continuation = std::noop_coroutine();

    static std::suspend_always initial_suspend() noexcept { return {}; }
    [[nodiscard]] HandBack final_suspend() const noexcept { return {{}, continuation}; }
    [[noreturn]] static void unhandled_exception() noexcept { std::terminate(); }
};

template <class T>
struct Promise : PromiseBase {
    std::optional<T> value;

    template <class U = T>
    void return_value(U&& result) {
        value.emplace(std::forward<U>(result));
    }
    T take() { return std::move(*value); }
};

template <>
struct Promise<void> : PromiseBase {
    static void return_void() {}
    static std::monostate take() { return {}; }
};

struct TaskAccess;

}  // namespace detail

/// A coroutine that gives a `T`. It does nothing until it is awaited, raced or spawned.
///
/// Cancelling a task is destroying it: it never resumes from the `co_await` where it stands, and the
/// destructors of its locals, which do the clean-up, run at once.
///
/// A coroutine takes its arguments by value, unless the caller awaits it on the spot and so keeps
/// them alive. Captures of a coroutine lambda live in the lambda, not in the task.
template <class T = void>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::Promise<T> {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };

    Task(Task&& other) noexcept : frame_(std::exchange(other.frame_, nullptr)) {}
    Task& operator=(Task&&) = delete;
    ~Task() { destroy(); }

    [[nodiscard]] static bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
        frame_.promise().continuation = awaiting;
        return frame_;
    }
    T await_resume() {
        if constexpr (!std::is_void_v<T>) return frame_.promise().take();
    }

private:
    friend struct detail::TaskAccess;

    explicit Task(std::coroutine_handle<promise_type> frame) : frame_(frame) {}

    void destroy() {
        if (frame_) std::exchange(frame_, nullptr).destroy();
    }

    std::coroutine_handle<promise_type> frame_;
};

namespace detail {

/// How the scheduler and the combinators reach into a task.
struct TaskAccess {
    template <class T>
    static auto frame(const Task<T>& task) {
        return task.frame_;
    }
    template <class T>
    static auto release(Task<T>& task) {
        return std::exchange(task.frame_, nullptr);
    }
    template <class T>
    static void destroy(Task<T>& task) {
        task.destroy();
    }
};

}  // namespace detail
}  // namespace brisvane

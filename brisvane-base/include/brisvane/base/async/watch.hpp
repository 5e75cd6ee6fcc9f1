#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "brisvane/base/async/wait_list.hpp"

namespace brisvane {

namespace detail {

template <class T>
struct WatchState {
    explicit WatchState(T initial) : value(std::move(initial)) {}

    std::mutex mutex;
    T value;
    std::uint64_t version = 0;
    bool closed = false;
    WaitList watchers;
};

}  // namespace detail

/// Sees the latest value of a `Watch` from any task or thread. Each copy notices changes by itself.
template <class T>
class Watcher {
public:
    Watcher(std::shared_ptr<detail::WatchState<T>> state, std::uint64_t seen)
        : state_(std::move(state)), seen_(seen) {}

    [[nodiscard]] T get() const {
        const std::lock_guard lock(state_->mutex);
        return state_->value;
    }

    /// Waits for a change that this watcher has not been told of; false when the `Watch` is gone and
    /// there is none. Several changes may be told as one.
    Task<bool> changed() {
        for (;;) {
            Wakeup change;
            {
                const std::lock_guard lock(state_->mutex);
                if (std::exchange(seen_, state_->version) != state_->version) co_return true;
                if (state_->closed) co_return false;
                change = state_->watchers.wait();
            }
            co_await change;
        }
    }

private:
    std::shared_ptr<detail::WatchState<T>> state_;
    std::uint64_t seen_;
};

/// A value that others watch. It may be changed from any task or thread.
template <class T>
class Watch {
public:
    explicit Watch(T initial = T()) : state_(std::make_shared<detail::WatchState<T>>(std::move(initial))) {}
    Watch(Watch&&) noexcept = default;
    Watch& operator=(Watch&&) = delete;
    ~Watch() {
        if (!state_) return;
        const std::lock_guard lock(state_->mutex);
        state_->closed = true;
        state_->watchers.wake_all();
    }

    [[nodiscard]] T get() const {
        const std::lock_guard lock(state_->mutex);
        return state_->value;
    }

    /// Changes the value in place with `change(T&)`, under the lock.
    template <class Change>
    void update(Change&& change) {
        const std::lock_guard lock(state_->mutex);
        std::forward<Change>(change)(state_->value);
        ++state_->version;
        state_->watchers.wake_all();
    }

    void set(T value) {
        update([&](T& current) { current = std::move(value); });
    }

    /// A watcher that will be told of the changes from now on.
    [[nodiscard]] Watcher<T> watch() const {
        const std::lock_guard lock(state_->mutex);
        return {state_, state_->version};
    }

private:
    std::shared_ptr<detail::WatchState<T>> state_;
};

}  // namespace brisvane

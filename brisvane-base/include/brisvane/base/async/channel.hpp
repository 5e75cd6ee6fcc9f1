#pragma once

#include <cstddef>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>

#include "brisvane/base/async/wait_list.hpp"

// Channels carry values between tasks, or between a task and any thread. Each end learns when the
// other has been dropped. Open one with `auto [sender, receiver] = bounded_channel<T>(16);`.

namespace brisvane {

enum class SendStatus { Sent, Full, Closed };

namespace detail {

template <class T>
struct ChannelState {
    explicit ChannelState(std::size_t limit) : capacity(limit) {}

    const std::size_t capacity;
    std::mutex mutex;
    std::deque<T> queue;
    std::size_t senders = 0;
    bool receiver_gone = false;
    WaitList receiving;
    WaitList sending;

    SendStatus push(T& value) {
        if (receiver_gone) return SendStatus::Closed;
        if (queue.size() >= capacity) return SendStatus::Full;
        queue.push_back(std::move(value));
        receiving.wake_all();
        return SendStatus::Sent;
    }

    std::optional<T> pop() {
        if (queue.empty()) return std::nullopt;
        std::optional<T> value(std::in_place, std::move(queue.front()));
        queue.pop_front();
        sending.wake_all();
        return value;
    }
};

}  // namespace detail

/// The sending end of a channel; copies feed the same queue. A default one is closed.
template <class T>
class Sender {
public:
    Sender() = default;
    explicit Sender(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {
        if (!state_) return;
        const std::lock_guard lock(state_->mutex);
        ++state_->senders;
    }
    Sender(const Sender& other) : Sender(other.state_) {}
    Sender(Sender&&) noexcept = default;
    Sender& operator=(Sender other) noexcept {
        std::swap(state_, other.state_);
        return *this;
    }
    ~Sender() {
        if (!state_) return;
        const std::lock_guard lock(state_->mutex);
        if (--state_->senders == 0) state_->receiving.wake_all();
    }

    /// Queues the value without waiting. An unbounded channel is never full.
    SendStatus try_send(T value) const {
        if (!state_) return SendStatus::Closed;
        const std::lock_guard lock(state_->mutex);
        return state_->push(value);
    }

    /// Queues the value once there is room; false when the receiver is gone.
    Task<bool> send(T value) const { return send_to(*this, std::move(value)); }

    /// Whether the receiver is gone.
    [[nodiscard]] bool is_closed() const {
        if (!state_) return true;
        const std::lock_guard lock(state_->mutex);
        return state_->receiver_gone;
    }

    /// Waits until the receiver is gone.
    Task<> closed() const { return wait_closed(state_); }

private:
    /// The copy of the sender keeps the channel open until the value is in it.
    static Task<bool> send_to(Sender sender, T value) {
        co_await Cooperate();
        const auto& state = sender.state_;
        while (state) {
            Wakeup room;
            {
                const std::lock_guard lock(state->mutex);
                const SendStatus status = state->push(value);
                if (status != SendStatus::Full) co_return status == SendStatus::Sent;
                room = state->sending.wait();
            }
            co_await room;
        }
        co_return false;
    }

    static Task<> wait_closed(std::shared_ptr<detail::ChannelState<T>> state) {
        while (state) {
            Wakeup change;
            {
                const std::lock_guard lock(state->mutex);
                if (state->receiver_gone) co_return;
                change = state->sending.wait();
            }
            co_await change;
        }
    }

    std::shared_ptr<detail::ChannelState<T>> state_;
};

/// The receiving end of a channel. Dropping it drops what is queued. A default one is closed.
template <class T>
class Receiver {
public:
    Receiver() = default;
    explicit Receiver(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver other) noexcept {
        std::swap(state_, other.state_);
        return *this;
    }
    ~Receiver() {
        if (!state_) return;
        std::deque<T> dropped;  // outlives the lock: a value may hold an end of this very channel
        const std::lock_guard lock(state_->mutex);
        state_->receiver_gone = true;
        dropped.swap(state_->queue);
        state_->sending.wake_all();
    }

    /// The next value, if one is waiting.
    std::optional<T> try_receive() {
        if (!state_) return std::nullopt;
        const std::lock_guard lock(state_->mutex);
        return state_->pop();
    }

    /// The next value; nothing once every sender is gone and the queue is empty.
    Task<std::optional<T>> receive() { return receive_from(state_); }

    /// Whether no value will ever come again.
    [[nodiscard]] bool is_closed() const {
        if (!state_) return true;
        const std::lock_guard lock(state_->mutex);
        return state_->senders == 0 && state_->queue.empty();
    }

private:
    static Task<std::optional<T>> receive_from(std::shared_ptr<detail::ChannelState<T>> state) {
        co_await Cooperate();
        while (state) {
            Wakeup arrival;
            {
                const std::lock_guard lock(state->mutex);
                if (!state->queue.empty() || state->senders == 0) co_return state->pop();
                arrival = state->receiving.wait();
            }
            co_await arrival;
        }
        co_return std::nullopt;
    }

    std::shared_ptr<detail::ChannelState<T>> state_;
};

/// A channel on which at most `capacity` values wait.
template <class T>
std::pair<Sender<T>, Receiver<T>> bounded_channel(std::size_t capacity) {
    auto state = std::make_shared<detail::ChannelState<T>>(capacity);
    return {Sender<T>(state), Receiver<T>(state)};
}

/// A channel whose sender never waits. Not for anything that a peer can fill.
template <class T>
std::pair<Sender<T>, Receiver<T>> unbounded_channel() {
    return bounded_channel<T>(std::numeric_limits<std::size_t>::max());
}

/// The end of a one-shot channel that answers. Dropping it unused tells the asker that no answer comes.
template <class T>
class OneShotSender {
public:
    OneShotSender() = default;
    explicit OneShotSender(Sender<T> sender) : sender_(std::move(sender)) {}
    OneShotSender(OneShotSender&&) noexcept = default;
    OneShotSender& operator=(OneShotSender&&) noexcept = default;

    /// Sends the one value; false when it was already sent or nobody waits for it any more.
    bool send(T value) { return std::exchange(sender_, {}).try_send(std::move(value)) == SendStatus::Sent; }
    [[nodiscard]] bool is_closed() const { return sender_.is_closed(); }
    Task<> closed() const { return sender_.closed(); }

private:
    Sender<T> sender_;
};

/// A channel for a single answer.
template <class T>
std::pair<OneShotSender<T>, Receiver<T>> one_shot_channel() {
    auto [sender, receiver] = bounded_channel<T>(1);
    return {OneShotSender<T>(std::move(sender)), std::move(receiver)};
}

}  // namespace brisvane

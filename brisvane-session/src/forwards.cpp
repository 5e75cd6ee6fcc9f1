/*
 * Runs each port forward as a task and keeps the shared list in step with it. Forwards added
 * before there is a connection are only listed, and start launches them. To remove a started
 * forward, its stop signal is raised; the task then takes the forward down and erases its own
 * signal and entry. One id links entry, signal and task.
 */
#include "forwards.hpp"

#include <algorithm>

#include "brisvane/base/async/race.hpp"
#include "brisvane/ssh/forward/forward.hpp"

namespace brisvane::session {

void SessionForwards::add(ssh::ForwardSpec spec) {
    list_->lock()->push_back({.id = ++last_id_, .spec = spec});
    outbox_.repaint();
    if (connection_) spawn_task(last_id_, std::move(spec));
}

void SessionForwards::remove(std::uint64_t id) {
    const auto started = stop_signals_.find(id);
    // Without a signal no task was started for this id, so the entry can go at once.
    if (started == stop_signals_.end()) return remove_entry(id);
    started->second.raise();
}

void SessionForwards::start(ssh::SshConnection connection) {
    connection_ = std::move(connection);
    // Works on a copy, so the list is not locked while tasks are spawned.
    for (ssh::ForwardStatus& entry : list_->copy()) spawn_task(entry.id, std::move(entry.spec));
}

void SessionForwards::shut_down() {
    // Aborted tasks do not reach their own cleanup, so the list is cleared here. Without a
    // connection none was started, and the entries stay.
    tasks_.abort();
    if (!connection_) return;
    list_->lock()->clear();
    outbox_.repaint();
}

void SessionForwards::spawn_task(std::uint64_t id, ssh::ForwardSpec spec) {
    tasks_.spawn(port_forward_task(id, std::move(spec), stop_signals_[id]));
}

Task<> SessionForwards::port_forward_task(std::uint64_t id, ssh::ForwardSpec spec, Signal stop) {
    // Empty when the stop came before the start had finished; otherwise it holds the outcome of
    // the start.
    if (auto started = co_await unless(stop.raised(), ssh::start_forward(spec, connection_.value()))) {
        if (*started) {
            co_await race(stop.raised(), mirror_status(id, (*started)->status()));
            co_await (*started)->stop();
        } else {
            co_await report_failure(id, std::move(spec), started->error());
            // A forward that failed stays listed with its error until it is removed.
            co_await stop.raised();
        }
    }
    stop_signals_.erase(id);
    remove_entry(id);
}

Task<> SessionForwards::mirror_status(std::uint64_t id, Watcher<ssh::ForwardLiveStatus> status) {
    // The first status is shown before any change is waited for.
    do {
        update_entry(id, [live = status.get()](ssh::ForwardStatus& entry) { entry.live = live; });
    } while (co_await status.changed());
}

Task<> SessionForwards::report_failure(std::uint64_t id, ssh::ForwardSpec spec,
                                       ssh::ForwardStartError error) {
    update_entry(id, [&](ssh::ForwardStatus& entry) { entry.start_error = error; });
    return outbox_.send(event::ForwardFailed{std::move(spec), std::move(error)});
}

void SessionForwards::update_entry(std::uint64_t id, const std::function<void(ssh::ForwardStatus&)>& change) {
    {
        // The inner block releases the lock before the repaint. An id that is no longer listed
        // changes nothing.
        const auto list = list_->lock();
        if (const auto entry = std::ranges::find(*list, id, &ssh::ForwardStatus::id); entry != list->end())
            change(*entry);
    }
    outbox_.repaint();
}

void SessionForwards::remove_entry(std::uint64_t id) {
    std::erase_if(*list_->lock(), [&](const ssh::ForwardStatus& entry) { return entry.id == id; });
    outbox_.repaint();
}

}  // namespace brisvane::session

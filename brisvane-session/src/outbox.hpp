#pragma once

#include "brisvane/session/event.hpp"
#include "brisvane/session/shared.hpp"

namespace brisvane::session {

/// The way from a session's tasks to the user interface.
struct Outbox {
    Sender<SessionEvent> events;
    RepaintCallback repaint;

    /// Waits for room. The event is dropped when the tab is gone.
    Task<> send(SessionEvent event) const {
        co_await events.send(std::move(event));
        repaint();
    }
};

}  // namespace brisvane::session

#pragma once

#include <cstdint>
#include <optional>

#include "brisvane/base/path.hpp"

namespace brisvane::app {

struct SessionTab;
struct TabState;

/// What is weak about a connection that is still up.
enum class ConnectionWeakness : std::uint8_t { None, NotEncrypted, NotPostQuantum };

/// What the menus, the marks and the tab strip show of a session.
struct SessionSummary {
    bool ended = false;
    bool telnet = false;
    ConnectionWeakness weakness = ConnectionWeakness::None;
    /// A question or message waits for the user.
    bool attention = false;
    /// One of the tab's own dialogs is open.
    bool dialog_open = false;
    bool transfers_shown = false;
    /// The files that are being written.
    std::optional<Path> log_path = {};
    std::optional<Path> recording_path = {};
};

SessionSummary summarize(const SessionTab& session);

/// Nothing unless there is a tab and it holds a session.
std::optional<SessionSummary> summarize(const TabState* tab);

}  // namespace brisvane::app

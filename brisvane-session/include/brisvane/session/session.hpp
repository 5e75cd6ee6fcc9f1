#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "brisvane/base/async/watch.hpp"
#include "brisvane/session/event.hpp"
#include "brisvane/session/shared.hpp"
#include "brisvane/ssh/client.hpp"
#include "brisvane/ssh/forward/status.hpp"

namespace brisvane {
class Runtime;
}

namespace brisvane::session {

struct SshConnector {
    ssh::SshConnectConfig config;
    ssh::KnownHostsFiles known_hosts;
};

struct TelnetConnector {
    std::string host;
    std::uint16_t port = 0;
    /// The SSH server to connect through. Without one, the user is asked before anything goes unencrypted.
    std::optional<SshConnector> gateway;
};

using SessionConnector = std::variant<SshConnector, TelnetConnector>;

/// Everything that a session starts from.
struct SessionSpec {
    SessionConnector connector;
    std::string terminal_type = "xterm-256color";
    /// The profile's name (for a typed destination, its label) and the host, for the names of logs and
    /// recordings.
    std::string profile;
    std::string host;
    std::vector<ssh::ForwardSpec> forwards;
    std::optional<LogRequest> log_on_connect;
    std::optional<RecordingRequest> record_on_connect;
    term::TerminalOptions terminal;
};

using ForwardList = Guarded<std::vector<ssh::ForwardStatus>>;
using TransferList = Guarded<std::vector<TransferEntry>>;

/// The user interface's side of a session. Nothing here waits. Dropping it ends the session in order.
struct SessionHandle {
    Sender<SessionCommand> commands;
    /// To be emptied every frame, also for a hidden tab: the session waits while 256 events do.
    Receiver<SessionEvent> events;
    std::shared_ptr<SessionShared> terminal;
    /// In the order in which they were added.
    std::shared_ptr<const ForwardList> forwards;
    std::shared_ptr<const TransferList> transfers;

    /// A command for a session that has ended is dropped.
    void send(SessionCommand command) const { commands.try_send(std::move(command)); }
};

/// Starts sessions, and knows when the last has closed its files and said goodbye to its server.
class Sessions {
public:
    explicit Sessions(Runtime& runtime) : runtime_(&runtime) {}

    /// Returns at once; the session connects on one of the runtime's strands.
    SessionHandle start_session(SessionSpec spec, RepaintCallback repaint);

    /// Blocks until every session has ended, and tells whether they did so within `limit`. Drop their
    /// handles first.
    bool wait_until_ended(std::chrono::milliseconds limit);

private:
    Runtime* runtime_;
    std::shared_ptr<Watch<std::size_t>> running_ = std::make_shared<Watch<std::size_t>>();
};

}  // namespace brisvane::session

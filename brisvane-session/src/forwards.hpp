#pragma once

#include <map>

#include "brisvane/base/async/signal.hpp"
#include "brisvane/base/async/strand.hpp"
#include "brisvane/session/session.hpp"
#include "brisvane/ssh/connection.hpp"
#include "outbox.hpp"

namespace brisvane::session {

/// A session's port forwards, and the list in which the user interface sees them.
class SessionForwards {
public:
    SessionForwards(std::shared_ptr<ForwardList> list, Outbox outbox)
        : list_(std::move(list)), outbox_(std::move(outbox)) {}

    /// Lists the forward under the next id, and starts it if there is a connection.
    void add(ssh::ForwardSpec spec);
    /// Its entry goes once the forward has been taken down.
    void remove(std::uint64_t id);

    /// Starts the forwards added so far.
    void start(ssh::SshConnection connection);
    /// Stops those that were started, at once.
    void shut_down();

private:
    void spawn_task(std::uint64_t id, ssh::ForwardSpec spec);
    Task<> port_forward_task(std::uint64_t id, ssh::ForwardSpec spec, Signal stop);
    Task<> mirror_status(std::uint64_t id, Watcher<ssh::ForwardLiveStatus> status);
    Task<> report_failure(std::uint64_t id, ssh::ForwardSpec spec, ssh::ForwardStartError error);

    void update_entry(std::uint64_t id, const std::function<void(ssh::ForwardStatus&)>& change);
    void remove_entry(std::uint64_t id);

    std::shared_ptr<ForwardList> list_;
    Outbox outbox_;
    std::uint64_t last_id_ = 0;
    std::optional<ssh::SshConnection> connection_;
    std::map<std::uint64_t, Signal> stop_signals_;
    TaskGroup tasks_;
};

}  // namespace brisvane::session

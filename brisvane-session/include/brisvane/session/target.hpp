#pragma once

// From what the user chose and the settings to what a session needs.

#include "brisvane/config/app_config.hpp"
#include "brisvane/config/profile_list.hpp"
#include "brisvane/session/destination.hpp"
#include "brisvane/session/session.hpp"

namespace brisvane::session {

/// What a tab connects to.
using SessionTarget = std::variant<config::StoredProfile, Destination>;

/// Why no session can be started for a target.
struct TargetError {
    struct JumpHostNotFound {
        std::string jump_host;
    };
    struct JumpHostNotSsh {
        std::string jump_host;
    };
    /// Without the configuration folder there is nowhere to keep host keys.
    struct NoConfigDir {};

    std::variant<NoUserName, JumpHostNotFound, JumpHostNotSsh, NoConfigDir> value;
};

/// What a target is completed from.
struct TargetContext {
    const config::AppConfig& config;
    const config::ProfileList& profiles;
    std::optional<ssh::KnownHostsFiles> known_hosts;
    std::optional<Path> data_dir;
};

/// What names a session in its tab. The window words it in its language.
struct SessionLabel {
    /// The profile's name; empty for a typed destination.
    std::string name;
    bool telnet = false;
    /// The SSH user; empty for Telnet.
    std::string user;
    std::string host;
    std::uint16_t port = 0;
};

/// In English, such as "web (me@host)", "me@host (port 2222)" or "router (telnet 10.0.0.1:23)".
std::string describe(const SessionLabel& label);

struct SessionPlan {
    SessionSpec spec;
    SessionLabel label;
};

/// Fills in all that the target leaves open. It touches no network.
Result<SessionPlan, TargetError> plan_session(const SessionTarget& target, const TargetContext& context);

/// The part of the settings that a running terminal follows.
term::TerminalSettings terminal_settings(const config::AppConfig& config);

/// A terminal as the settings describe it.
term::TerminalOptions terminal_options(const config::AppConfig& config);

/// Where and how the settings want logs and recordings; nothing when no folder is known for them.
std::optional<LogRequest> logs_dir(const config::AppConfig& config, const std::optional<Path>& data_dir);
std::optional<RecordingRequest> recordings_dir(const config::AppConfig& config,
                                               const std::optional<Path>& data_dir);

}  // namespace brisvane::session

/*
 * Works out everything a session needs before anything is opened: how to connect, what terminal to
 * show and which files to write. `plan_session` hands the chosen target to one of two `plan_for`
 * overloads, one for a typed destination and one for a stored profile. Both build their SSH
 * connector through the `connector_for` functions and return a spec together with the label that
 * names the session. The functions share no state. They read the settings, profiles and
 * directories from the context, and a failed step comes back as a `TargetError`.
 */
#include "brisvane/session/target.hpp"

#include <algorithm>

#include <fmt/core.h>

#include "brisvane/base/address.hpp"
#include "brisvane/base/match.hpp"
#include "brisvane/config/profile.hpp"

namespace brisvane::session {
namespace {

using config::StoredProfile;

// A configured directory is used exactly as given; the default folder is appended only to the data
// directory. With nothing configured, a data directory `/d` and the folder "logs", the result is
// `/d/logs`. With neither there is no request at all, so no file ends up relative to the working
// directory.
std::optional<FileRequest> file_request(const std::optional<Path>& configured,
                                        const std::optional<Path>& data_dir, const char* default_folder,
                                        const std::string& file_name) {
    if (configured) return FileRequest{*configured, file_name};
    if (data_dir) return FileRequest{*data_dir / default_folder, file_name};
    return std::nullopt;
}

// The destination is checked first, so its error wins when the known hosts are missing too.
// Without known hosts no connector is made.
Result<SshConnector, TargetError> connector_for(const Destination& destination,
                                                const TargetContext& context) {
    auto config = connect_config_from_destination(destination);
    if (!config) return fail(TargetError{config.error()});
    if (!context.known_hosts) return fail(TargetError{TargetError::NoConfigDir{}});
    return SshConnector{std::move(*config), *context.known_hosts};
}

/// Unlike a typed destination, a profile has a folder's defaults and uses the settings' methods only.
Result<SshConnector, TargetError> connector_for(const StoredProfile& stored, const TargetContext& context) {
    // Everything below reads this merged copy; reading `stored` instead would lose the folder's
    // defaults.
    const StoredProfile profile =
        config::profile_with_folder_defaults(context.profiles.folder_settings, stored);
    // The values are positional and must keep the order in which `Destination` takes them.
    const Destination destination{
        profile.host,       profile.port, profile.user, profile.identity_files, profile.require_post_quantum,
        profile.compat_mode};
    SshConnector connector = BRISVANE_TRY(connector_for(destination, context));
    // Replaces the methods that the conversion from a destination has set. A typed destination,
    // which calls the other overload directly, keeps them.
    connector.config.auth_methods = context.config.auth.methods;
    return connector;
}

// The gateway is itself a stored profile, so it passes through the profile overload and gets its
// own folder's defaults. The pointer only refers to the found profile and is null when no path
// matches.
Result<SshConnector, TargetError> gateway_for(const std::string& jump_host, const TargetContext& context) {
    const StoredProfile* gateway = config::find_profile_by_path(context.profiles.profiles, jump_host);
    if (!gateway) return fail(TargetError{TargetError::JumpHostNotFound{jump_host}});
    if (gateway->protocol != config::Protocol::Ssh)
        return fail(TargetError{TargetError::JumpHostNotSsh{jump_host}});
    return connector_for(*gateway, context);
}

// User, host and port come from the finished config, not from the profile, so a user filled in
// from the folder's defaults shows in the label.
SessionLabel ssh_label(std::string name, const ssh::SshConnectConfig& config) {
    return {.name = std::move(name), .user = config.user, .host = config.host, .port = config.port};
}

// The label has no name, so `describe` gives the bare address, such as `ann@box`. No log or
// recording is asked for here; only a profile can do that.
Result<SessionPlan, TargetError> plan_for(const Destination& destination, const TargetContext& context) {
    const SshConnector connector = BRISVANE_TRY(connector_for(destination, context));
    SessionLabel label = ssh_label({}, connector.config);
    // The label also stands in for the profile's name in the names of logs and recordings.
    std::string profile = describe(label);
    return SessionPlan{{.connector = connector,
                        .profile = std::move(profile),
                        .host = destination.host,
                        .terminal = terminal_options(context.config)},
                       std::move(label)};
}

Result<SessionPlan, TargetError> plan_for(const StoredProfile& profile, const TargetContext& context) {
    SessionSpec spec{
        .profile = profile.name, .host = profile.host, .terminal = terminal_options(context.config)};
    term::GridSize& size = spec.terminal.size;
    // The right side is built from the old size before it is assigned. A profile with 100 columns
    // and no rows, over settings of 80 by 24, gives 100 by 24.
    size = {profile.columns.value_or(size.columns), profile.rows.value_or(size.rows)};
    // With no directory to write to, the request stays empty and the plan still succeeds.
    if (profile.log_on_connect) spec.log_on_connect = logs_dir(context.config, context.data_dir);
    if (profile.record_on_connect) spec.record_on_connect = recordings_dir(context.config, context.data_dir);

    if (profile.protocol == config::Protocol::Telnet) {
        TelnetConnector connector{profile.host, profile.port};
        // A gateway that cannot be resolved fails the whole plan; there is no fallback to a direct
        // connection.
        if (profile.jump_host) connector.gateway = BRISVANE_TRY(gateway_for(*profile.jump_host, context));
        spec.connector = std::move(connector);
        return SessionPlan{
            std::move(spec),
            {.name = profile.name, .telnet = true, .host = profile.host, .port = profile.port}};
    }
    const SshConnector connector = BRISVANE_TRY(connector_for(profile, context));
    spec.connector = connector;
    // Only SSH profiles get here, as the Telnet branch has already returned.
    std::ranges::transform(profile.forwards, std::back_inserter(spec.forwards),
                           ssh::forward_spec_from_config);
    return SessionPlan{std::move(spec), ssh_label(profile.name, connector.config)};
}

}  // namespace

// The port is left out only for SSH on its default port. A session named "db" for ann on box, port
// 2222, reads `db (ann@box (port 2222))`; without the name, only the part inside the outer
// brackets remains.
std::string describe(const SessionLabel& label) {
    std::string address;
    if (label.telnet) {
        address = fmt::format("telnet {}", format_host_port(label.host, label.port));
    } else {
        address = fmt::format("{}@{}", label.user, label.host);
        if (label.port != ssh::DEFAULT_SSH_PORT) address = fmt::format("{} (port {})", address, label.port);
    }
    return label.name.empty() ? address : fmt::format("{} ({})", label.name, address);
}

// The generic lambda lets the type of the chosen alternative select the `plan_for` overload, so a
// new kind of target does not compile until it has one.
Result<SessionPlan, TargetError> plan_session(const SessionTarget& target, const TargetContext& context) {
    return match(target, [&](const auto& chosen) { return plan_for(chosen, context); });
}

term::TerminalSettings terminal_settings(const config::AppConfig& config) {
    const config::ColorScheme& scheme = config::active_color_scheme(config.colors);
    return {
        .scrollback_lines = config.terminal.scrollback_lines,
        .images = {config.images.max_encoded_bytes, config.images.max_pixels,
                   config.images.max_session_bytes},
        .palette = {scheme.ansi, scheme.foreground, scheme.background, scheme.cursor},
    };
}

// The size is the one from the settings; `plan_for` may override it for a profile.
term::TerminalOptions terminal_options(const config::AppConfig& config) {
    return {
        .settings = terminal_settings(config),
        .size = {config.terminal.columns, config.terminal.rows},
        .osc52_write = config.clipboard.osc52_write,
        .osc52_max_bytes = config.clipboard.osc52_max_bytes,
    };
}

std::optional<LogRequest> logs_dir(const config::AppConfig& config, const std::optional<Path>& data_dir) {
    const config::LoggingConfig& logging = config.logging;
    auto file = file_request(logging.directory, data_dir, "logs", logging.file_name);
    if (!file) return std::nullopt;
    // Time stamps apply to text only, so a raw log ignores that setting.
    if (logging.format == config::LogFormat::Raw) return LogRequest{std::move(*file), LogMode::Raw};
    return LogRequest{std::move(*file), logging.timestamps ? LogMode::TextWithTimeStamps : LogMode::Text};
}

std::optional<RecordingRequest> recordings_dir(const config::AppConfig& config,
                                               const std::optional<Path>& data_dir) {
    return file_request(config.recording.directory, data_dir, "recordings", config.recording.file_name);
}

}  // namespace brisvane::session

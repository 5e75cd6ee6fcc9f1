/*
 * Turns a destination into a live SSH connection and reports whatever goes wrong on the way.
 * plan_login gathers what can be known locally, and log_in uses that plan to connect. Callers that
 * want to print something in between make the two calls themselves; the others use the overload
 * that takes a destination. An empty result means that the message has already been printed, so a
 * caller only has to choose its exit status.
 */
#include "login.hpp"

#include <utility>

#include <fmt/core.h>

#include "brisvane/config/error.hpp"
#include "brisvane/platform/user_folders.hpp"
#include "console_prompter.hpp"
#include "messages.hpp"

namespace brisvane::cli {
namespace {

// Lists each stored key with its file and line, so that the user can find the entry to remove. A
// stored key without a fingerprint is still listed, as unreadable. The text ends without a line
// break because print_error_line adds one.
std::string changed_host_key_report(const ssh::SshError::HostKeyChanged& change) {
    std::string report = fmt::format(
        "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@\n"
        "@    WARNING: REMOTE HOST IDENTIFICATION HAS CHANGED!     @\n"
        "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@\n"
        "The host key of {} (port {}) does not match the stored key.\n"
        "Someone could be eavesdropping on you right now (man-in-the-middle attack),\n"
        "or the host key has just been changed.\n"
        "The server presented: {} {}\n"
        "Stored keys:\n",
        change.key.host, change.key.port, change.key.key_type, change.key.fingerprint);
    for (const ssh::StoredHostKey& stored : change.stored) {
        report += fmt::format("  {} {}  ({}, line {})\n", stored.key_type,
                              stored.fingerprint.value_or("(unreadable key)"), display_path(stored.file),
                              stored.line);
    }
    return report +
           "The connection was refused. If the change is expected, remove the stored key from the file above "
           "and connect again.";
}

void print_connect_error(const ssh::SshError& error) {
    // A changed host key gets the full report without the program's name in front; other errors
    // fit the usual message. Both ways go through print_error_line, since the text can contain
    // what the server sent.
    if (const auto* change = std::get_if<ssh::SshError::HostKeyChanged>(&error.value)) {
        print_error_line(changed_host_key_report(*change));
    } else {
        print_message(describe(error));
    }
}

}  // namespace

std::optional<LoginPlan> plan_login(const session::Destination& destination) {
    auto config = session::connect_config_from_destination(destination);
    if (!config) {
        print_message(describe(config.error()));
        return std::nullopt;
    }
    // The configuration folder is needed to locate the known hosts files, so there is no plan
    // without it.
    const auto folders = platform::project_dirs();
    if (!folders) {
        print_message(describe(config::ConfigError{config::ConfigError::NoConfigDir{}}));
        return std::nullopt;
    }
    return LoginPlan{std::move(*config), session::known_hosts_locations(folders->config_dir)};
}

Task<std::optional<ssh::SshConnection>> log_in(LoginPlan plan) {
    // Lives in the coroutine's frame, and so stays alive while the connection attempt is
    // suspended.
    ConsolePrompter prompter;
    auto connection =
        co_await ssh::connect_ssh(std::move(plan.config), std::move(plan.known_hosts), prompter);
    if (!connection) {
        print_connect_error(connection.error());
        co_return std::nullopt;
    }
    // This only warns: the connection is returned whatever the key exchange was.
    if (const std::string& key_exchange = connection->details().key_exchange;
        !ssh::is_post_quantum(key_exchange)) {
        print_message(fmt::format(
            "warning: the key exchange is not post-quantum ({}); recorded traffic could be decrypted "
            "by a future quantum computer",
            key_exchange));
    }
    co_return std::move(*connection);
}

// The destination is taken by value, so the coroutine has its own copy however late it runs.
Task<std::optional<ssh::SshConnection>> log_in(session::Destination destination) {
    auto plan = plan_login(destination);
    if (!plan) co_return std::nullopt;
    co_return co_await log_in(std::move(*plan));
}

}  // namespace brisvane::cli

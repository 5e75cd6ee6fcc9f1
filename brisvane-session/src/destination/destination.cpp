/*
 * Turns the arguments of a connect command into a Destination, and a Destination into the
 * configuration for an SSH connection. Parsing goes through the arguments once, applies options as
 * they come and keeps the target for the end. It looks at nothing but the arguments; user, port
 * and key files that they leave open are filled in later, from environment variables, defaults and
 * the user's SSH folder.
 */
#include "brisvane/session/destination.hpp"

#include <fmt/core.h>

#include "brisvane/base/match.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/platform/environment.hpp"
#include "brisvane/platform/file_system.hpp"
#include "brisvane/platform/user_folders.hpp"

namespace brisvane::session {
namespace {

using Error = DestinationError;

auto refuse(decltype(Error::value) error) {
    return fail(Error{std::move(error)});
}

bool is_forbidden_in_host(char32_t character) {
    return is_white_space(character) || is_control(character) ||
           std::u32string_view(U"/@[]").contains(character);
}

// Checks a host and strips the brackets of an IPv6 address: "[::1]" becomes "::1". Brackets
// without a colon inside stay on, so "[web]" is then refused for its brackets. The error quotes
// the host as it was typed.
Result<std::string, Error> parse_host(std::string_view typed) {
    if (typed.empty()) return refuse(Error::MissingHost{});
    std::string_view host = typed;
    if (host.starts_with('[') && host.ends_with(']') && host.contains(':'))
        host = host.substr(1, host.size() - 2);
    // A leading dash can still arrive here, as in "me@-x" or after "--", and would make the host
    // look like an option.
    if (host.starts_with('-') || contains_character(host, is_forbidden_in_host)) {
        return refuse(Error::InvalidHost{std::string(typed)});
    }
    return std::string(host);
}

// Splits at the last '@', since a user name may hold one itself: "me@corp@web" gives the user
// "me@corp" and the host "web". "@web" is refused for its empty user, "me@" for its missing host.
Result<void, Error> apply_target(Destination& destination, std::string_view target) {
    if (const std::size_t at = target.rfind('@'); at != std::string_view::npos) {
        if (at == 0) return refuse(Error::EmptyUser{std::string(target)});
        // A user from -l wins over the one in the target, wherever the option stands, because the
        // target is applied after all options.
        if (!destination.user) destination.user = target.substr(0, at);
        target.remove_prefix(at + 1);
    }
    destination.host = BRISVANE_TRY(parse_host(target));
    return {};
}

// Expects an option that takes_next_argument accepts; the last branch takes whatever is not -p or
// -l as -i. A repeated -p or -l replaces the earlier value, while each -i adds a key file, in the
// order given.
Result<void, Error> apply_option(Destination& destination, const std::string& option,
                                 const std::string& value) {
    if (value.empty()) return refuse(Error::MissingValue{option});
    if (option == "-p") {
        destination.port = parse_port(value);
        if (!destination.port) return refuse(Error::InvalidPort{value});
    } else if (option == "-l") {
        destination.user = value;
    } else {
        destination.identities.push_back(path_from_utf8(value));
    }
    return {};
}

}  // namespace

std::string describe(const DestinationError& error) {
    return match(
        error.value,
        [](const Error::UnknownOption& e) { return fmt::format("unknown option '{}'", e.argument); },
        [](const Error::MissingValue& e) { return fmt::format("option '{}' needs a value", e.option); },
        [](const Error::InvalidPort& e) {
            return fmt::format("invalid port '{}': expected a number from 1 to 65535", e.value);
        },
        [](Error::MissingHost) -> std::string { return "missing host to connect to"; },
        [](const Error::UnexpectedArgument& e) {
            return fmt::format("unexpected argument '{}'", e.argument);
        },
        [](const Error::EmptyUser& e) { return fmt::format("empty user name in '{}'", e.target); },
        [](const Error::InvalidHost& e) { return fmt::format("invalid host '{}'", e.host); },
        [](const Error::InvalidForward& e) {
            return fmt::format("invalid forward '{} {}': {}", e.option, e.forward, e.reason);
        },
        [](Error::NoForward) -> std::string { return "no forward given: use -L, -R or -D"; },
        [](Error::CopyNeedsSourceAndTarget) -> std::string { return "cp needs a source and a target"; },
        [](Error::CopyNeedsOneServer) -> std::string {
            return "cp copies between this machine and one server: either the target or every source must be "
                   "[user@]host:path";
        },
        [](const Error::CopyServerMismatch& e) {
            return fmt::format("'{}' names another server than the first source", e.argument);
        });
}

Result<Destination, DestinationError> parse_connect_args(std::span<const std::string> arguments) {
    Destination destination;
    std::optional<std::string_view> target;
    bool options_ended = false;
    // The loop header has no increment because the body moves on by itself, by two when an
    // option's value is an argument of its own.
    for (auto next = arguments.begin(); next != arguments.end();) {
        const std::string& argument = *next++;
        // Two characters are enough to recognize an option with its value attached, such as
        // "-p2222". A lone "-" matches nothing and ends as an unknown option.
        const std::string option = argument.substr(0, 2);
        // After "--" even an argument with a leading dash is the target, so "-- -me@web" connects
        // as the user "-me".
        if (options_ended || !argument.starts_with('-')) {
            if (target) return refuse(Error::UnexpectedArgument{argument});
            target = argument;
        } else if (argument == "--") {
            options_ended = true;
        } else if (argument == "--compat") {
            destination.compat = true;
        } else if (argument == "--require-pq") {
            destination.require_post_quantum = true;
        } else if (takes_next_argument(option)) {
            const bool value_follows = argument == option && next != arguments.end();
            // "-p 2222" takes the next argument and "-p2222" the rest of this one. A "-p" at the
            // very end leaves an empty value, which apply_option refuses.
            BRISVANE_TRY(apply_option(destination, option, value_follows ? *next++ : argument.substr(2)));
        } else {
            return refuse(Error::UnknownOption{argument});
        }
    }
    // Without a target the empty string goes through the same checks, and parse_host reports the
    // missing host.
    BRISVANE_TRY(apply_target(destination, target.value_or("")));
    return destination;
}

bool takes_next_argument(std::string_view argument) {
    return argument == "-p" || argument == "-l" || argument == "-i";
}

// The 16-bit type sets the upper end, 65535, and 0 is refused here. Text that is no number stays
// empty, since an empty optional does not equal 0.
std::optional<std::uint16_t> parse_port(std::string_view text) {
    const auto port = parse_integer<std::uint16_t>(text);
    return port == 0 ? std::nullopt : port;
}

std::optional<std::string> local_user_name() {
    // The first variable that is set decides.
    for (const char* variable : {"USER", "USERNAME", "LOGNAME"}) {
        if (auto name = platform::environment_variable(variable)) return name;
    }
    return std::nullopt;
}

// Lists the files whether or not they exist; default_identity_files keeps those that do.
std::vector<Path> usual_identity_files() {
    std::vector<Path> files;
    const auto folder = platform::ssh_dir();
    if (!folder) return files;
    for (const char* name : {"id_ed25519", "id_ecdsa", "id_rsa"}) files.push_back(*folder / name);
    return files;
}

std::vector<Path> default_identity_files() {
    std::vector<Path> files = usual_identity_files();
    std::erase_if(files, [](const Path& path) {
        const auto found = platform::metadata(path);
        return !found || found->kind != platform::FileKind::File;
    });
    return files;
}

std::string describe(NoUserName /*error*/) {
    return "cannot determine the user name; use USER@HOST or -l USER";
}

Result<ssh::SshConnectConfig, NoUserName> connect_config_from_destination(const Destination& destination) {
    // The environment is asked only when the destination names no user.
    auto user = destination.user ? destination.user : local_user_name();
    if (!user) return fail(NoUserName{});
    return ssh::SshConnectConfig{
        .host = destination.host,
        .port = destination.port.value_or(ssh::DEFAULT_SSH_PORT),
        .user = std::move(*user),
        .key_files = destination.identities.empty() ? default_identity_files() : destination.identities,
        .key_files_sought = destination.identities.empty() ? usual_identity_files() : std::vector<Path>{},
        .require_post_quantum = destination.require_post_quantum,
        .compatibility = destination.compat,
    };
}

ssh::KnownHostsFiles known_hosts_locations(const Path& config_dir) {
    ssh::KnownHostsFiles files{.own = config_dir / "known_hosts"};
    if (const auto folder = platform::ssh_dir()) files.others.push_back(*folder / "known_hosts");
    return files;
}

}  // namespace brisvane::session

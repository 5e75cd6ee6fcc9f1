/*
 * Sorts the words after cp into connection options, sources and a target, and works out which way
 * the files go. The loop in parse_copy_args keeps -r and -f, sets the other options aside and
 * collects the operands; assign_paths then splits server from path and returns the one server.
 * That server goes to the connect command's parser together with the options, so assign_paths must
 * run first.
 */
#include "copy/copy_args.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include <fmt/core.h>

namespace brisvane::cli {
namespace {

constexpr std::size_t NOT_FOUND = std::string_view::npos;

struct RemotePath {
    /// `[USER@]HOST`, as the connect command takes it.
    std::string server;
    std::string path;
};

bool is_drive_letter(std::string_view host) {
    return host.size() == 1 && ((host[0] >= 'a' && host[0] <= 'z') || (host[0] >= 'A' && host[0] <= 'Z'));
}

/// Nothing when the argument names a local path.
std::optional<RemotePath> parse_remote_path(std::string_view argument) {
    // An "@" marks a user only when it comes before any slash, backslash or colon. "me@web:x"
    // gives "me@", while "./a@b" has no user.
    const std::size_t at = argument.find_first_of("@/:\\");
    const std::string_view user = argument.substr(0, at != NOT_FOUND && argument[at] == '@' ? at + 1 : 0);
    const std::string_view rest = argument.substr(user.size());

    std::string_view host;
    std::size_t colon = 0;
    // Brackets let a host contain colons: "[::1]:/tmp" gives the host "::1" and the path "/tmp".
    // Anything but "]:" at the first closing bracket makes the argument a local path.
    if (rest.starts_with('[')) {
        const std::size_t bracket = rest.find(']');
        if (bracket == NOT_FOUND || !rest.substr(bracket).starts_with("]:")) return std::nullopt;
        host = rest.substr(1, bracket - 1);
        colon = bracket + 1;
    } else {
        // A slash before the first colon means a local path, so "./a:b" names a local file.
        colon = rest.find_first_of(":/\\");
        if (colon == NOT_FOUND || rest[colon] != ':') return std::nullopt;
        host = rest.substr(0, colon);
        // "C:\x" is a local path, but "me@c:x" is remote because a user was given.
        if (user.empty() && is_drive_letter(host)) return std::nullopt;
    }
    return RemotePath{
        host.contains(':') ? fmt::format("{}[{}]", user, host) : fmt::format("{}{}", user, host),
        std::string(rest.substr(colon + 1))};
}

/// Fills in the direction and the paths, and gives the one server that they name.
Parsed<std::string> assign_paths(CopyArgs& args, std::vector<std::string> operands) {
    if (operands.size() < 2) return refuse(DestinationError::CopyNeedsSourceAndTarget{});
    args.target = std::move(operands.back());
    operands.pop_back();

    const std::optional<RemotePath> target = parse_remote_path(args.target);
    const auto is_on_target_side = [&](const std::string& source) {
        // A source must be remote exactly when the target is local, so two local or two remote
        // sides are refused.
        return parse_remote_path(source).has_value() == target.has_value();
    };
    if (std::ranges::any_of(operands, is_on_target_side))
        return refuse(DestinationError::CopyNeedsOneServer{});

    if (target) {
        args.direction = CopyDirection::Upload;
        args.sources = std::move(operands);
        args.target = target->path;
        return target->server;
    }
    // The target is local here and local sources were refused above, so each source parses as
    // remote.
    std::string server = parse_remote_path(operands.front())->server;
    for (const std::string& operand : operands) {
        RemotePath source = *parse_remote_path(operand);
        // Servers are compared as text: "me@web" and "web" do not match, even if they would log in
        // alike.
        if (source.server != server) return refuse(DestinationError::CopyServerMismatch{operand});
        args.sources.push_back(std::move(source.path));
    }
    return server;
}

}  // namespace

Parsed<CopyArgs> parse_copy_args(Arguments arguments) {
    CopyArgs args;
    std::vector<std::string> connection;
    std::vector<std::string> operands;
    bool options_ended = false;
    for (auto next = arguments.begin(); next != arguments.end();) {
        const std::string& argument = *next++;
        // A lone "-" counts as an operand, and so does everything after "--".
        if (options_ended || argument.size() < 2 || !argument.starts_with('-')) {
            operands.push_back(argument);
        } else if (argument == "--") {
            options_ended = true;
        } else if (argument == "-r") {
            args.recursive = true;
        } else if (argument == "-f") {
            args.force = true;
        } else {
            connection.push_back(argument);
            if (!session::takes_next_argument(argument)) continue;
            if (next == arguments.end()) return refuse(DestinationError::MissingValue{argument});
            connection.push_back(*next++);
        }
    }

    std::string server = BRISVANE_TRY(assign_paths(args, std::move(operands)));
    // Behind "--", a server name that begins with "-" is not taken for an option.
    connection.insert(connection.end(), {"--", std::move(server)});
    args.destination = BRISVANE_TRY(session::parse_connect_args(connection));
    return args;
}

}  // namespace brisvane::cli

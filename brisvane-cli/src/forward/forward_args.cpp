/*
 * Separates the forward options from the connect options and turns each -L, -R or -D into a
 * checked forward. parse_forward_args walks the arguments; add_forward parses one specification
 * through split_spec, read_spec and the configuration's own validation, then stores it. What is
 * not a forward option goes on, in its order, to the connect command's parser.
 */
#include "forward/forward_args.hpp"

#include <optional>
#include <string_view>
#include <utility>

#include "brisvane/base/text.hpp"

namespace brisvane::cli {
namespace {

using config::ForwardKind;

std::optional<ForwardKind> kind_of(std::string_view option) {
    if (option == "-L") return ForwardKind::Local;
    if (option == "-R") return ForwardKind::Remote;
    if (option == "-D") return ForwardKind::Dynamic;
    return std::nullopt;
}

/// The pieces between the colons outside brackets; nothing when the brackets do not pair up.
std::optional<std::vector<std::string>> split_spec(std::string_view spec) {
    // Starting with one piece means that empty text gives one empty piece, and "a::b" gives three.
    // Brackets stay in the pieces: "[::1]:8080:db:80" gives "[::1]", "8080", "db" and "80".
    std::vector<std::string> pieces(1);
    bool in_brackets = false;
    for (const char c : spec) {
        // exchange stores the new state and returns the old one. A "[" inside brackets or a "]"
        // outside them leaves the state as it was, and that is refused.
        if ((c == '[' || c == ']') && std::exchange(in_brackets, c == '[') == (c == '[')) return std::nullopt;
        if (c == ':' && !in_brackets) {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    if (in_brackets) return std::nullopt;
    return pieces;
}

Result<config::Forward, std::string> read_spec(ForwardKind kind, std::string_view spec) {
    auto pieces = split_spec(spec);
    if (!pieces) return fail("invalid host");

    const bool has_target = kind != ForwardKind::Dynamic;
    const std::size_t full_count = has_target ? 4 : 2;
    // One piece too few means that the bind address was left out: "8080:db:80" becomes
    // "localhost", "8080", "db", "80". From here on the positions are the same for both forms.
    if (pieces->size() == full_count - 1) pieces->insert(pieces->begin(), "localhost");
    if (pieces->size() != full_count) {
        return fail(has_target ? "expected [BIND_ADDRESS:]PORT:HOST:HOSTPORT"
                               : "expected [BIND_ADDRESS:]PORT");
    }

    const auto bind_port = parse_integer<std::uint16_t>((*pieces)[1]);
    if (!bind_port) return fail("the listening port must be a number from 0 to 65535");
    config::Forward forward{.kind = kind, .bind_port = *bind_port};
    // An empty address is not the same as a missing one: ":8080:db:80" listens on "*",
    // "8080:db:80" on localhost.
    forward.bind_address = (*pieces)[0].empty() ? "*" : without_brackets((*pieces)[0]);
    if (has_target) {
        forward.target_host = without_brackets((*pieces)[2]);
        forward.target_port = session::parse_port((*pieces)[3]);
        if (!forward.target_port) return fail("the target port must be a number from 1 to 65535");
    }
    return forward;
}

Result<ssh::ForwardSpec, std::string> parse_spec(ForwardKind kind, std::string_view spec) {
    const config::Forward forward = BRISVANE_TRY(read_spec(kind, spec));
    config::IssueList issues;
    config::validate_forward(issues, "", forward);
    // Warnings do not refuse a forward, and of the errors only the first is shown.
    issues = config::without_warnings(std::move(issues));
    if (!issues.empty()) return fail(config::issue_kind_text(issues.front().kind, issues.front().bounds));
    return ssh::forward_spec_from_config(forward);
}

Parsed<void> add_forward(ForwardArgs& args, const std::string& option, const std::string& spec) {
    // The caller has already checked that kind_of knows the option, so it gives a value here.
    auto forward = parse_spec(*kind_of(option), spec);
    if (!forward) return refuse(DestinationError::InvalidForward{option, spec, forward.error()});
    if (!config::classify_bind_address(forward->bind_address))
        args.non_loopback.push_back(option + ' ' + spec);
    args.forwards.push_back(std::move(*forward));
    return {};
}

}  // namespace

Parsed<ForwardArgs> parse_forward_args(Arguments arguments) {
    ForwardArgs args;
    std::vector<std::string> connection;
    auto next = arguments.begin();
    // "--" ends the search for forwards; it is passed on below with all that follows it.
    while (next != arguments.end() && *next != "--") {
        const std::string& argument = *next++;
        // The value may be joined to the option: "-L8080:db:80" gives "-L" and "8080:db:80".
        const std::string option = argument.substr(0, 2);
        if (!kind_of(option)) {
            connection.push_back(argument);
            // A value that is missing here is not refused but left to parse_connect_args.
            if (session::takes_next_argument(argument) && next != arguments.end())
                connection.push_back(*next++);
        } else if (argument == option && next == arguments.end()) {
            return refuse(DestinationError::MissingValue{option});
        } else {
            BRISVANE_TRY(add_forward(args, option, argument == option ? *next++ : argument.substr(2)));
        }
    }
    connection.insert(connection.end(), next, arguments.end());

    args.destination = BRISVANE_TRY(session::parse_connect_args(connection));
    // Keeps the promise that the list of forwards is never empty.
    if (args.forwards.empty()) return refuse(DestinationError::NoForward{});
    return args;
}

}  // namespace brisvane::cli

/*
 * Turns the words of the telnet command into a host, a port and an optional SSH server to go
 * through. The main loop sorts words into options and the host, and apply_option checks each
 * value. Host and SSH server are both rewritten as arguments for session::parse_connect_args, so
 * the two follow its rules for addresses.
 */
#include "session/telnet_args.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "brisvane/base/text.hpp"

namespace brisvane::cli {
namespace {

/// Where the colon before the port is, if there is one.
Parsed<std::size_t> find_port_colon(std::string_view address) {
    constexpr std::size_t NONE = std::string_view::npos;
    // Several colons without brackets are an IPv6 address.
    if (!address.starts_with('[')) return std::ranges::count(address, ':') == 1 ? address.find(':') : NONE;

    const std::size_t bracket = address.find(']');
    // The closing bracket is the last character, so no port follows. Anything but a colon after it
    // is refused below.
    if (bracket == address.size() - 1) return NONE;
    if (bracket != NONE && address[bracket + 1] == ':') return bracket + 1;
    return refuse(DestinationError::InvalidHost{std::string(address)});
}

Parsed<session::Destination> parse_jump(std::string_view text) {
    // Without an "@", rfind gives npos and adding 1 wraps to 0, so the user part is empty.
    // "ada@[::1]:2200" splits into "ada@" and "[::1]:2200" with the colon at 5, and becomes -p
    // 2200 -- ada@[::1].
    const std::string_view user = text.substr(0, text.rfind('@') + 1);
    const std::string_view address = text.substr(user.size());
    const std::size_t colon = BRISVANE_TRY(find_port_colon(address));

    std::vector<std::string> arguments;
    if (colon != std::string_view::npos) arguments = {"-p", std::string(address.substr(colon + 1))};
    arguments.emplace_back("--");
    arguments.push_back(std::string(user).append(address.substr(0, colon)));
    return session::parse_connect_args(arguments);
}

Parsed<void> apply_option(TelnetArgs& args, const std::string& option, const std::string& value) {
    if (value.empty()) return refuse(DestinationError::MissingValue{option});
    if (option == "-J") {
        args.jump = BRISVANE_TRY(parse_jump(trim(value)));
        return {};
    }
    // One leading plus is dropped, so "+24" is port 24.
    const auto port = session::parse_port(std::string_view(value).substr(value.starts_with('+') ? 1 : 0));
    if (!port) return refuse(DestinationError::InvalidPort{value});
    args.port = *port;
    return {};
}

}  // namespace

Parsed<TelnetArgs> parse_telnet_args(Arguments arguments) {
    TelnetArgs args;
    std::optional<std::string> host;
    bool options_ended = false;
    for (auto next = arguments.begin(); next != arguments.end();) {
        const std::string& argument = *next++;
        const std::string option = argument.substr(0, 2);
        if (options_ended || !argument.starts_with('-')) {
            if (host) return refuse(DestinationError::UnexpectedArgument{argument});
            host = argument;
        } else if (argument == "--") {
            options_ended = true;
        } else if (option == "-p" || option == "-J") {
            // The value is the next word only when the option stands alone; "-p24" carries its
            // own. A last "-p" leaves an empty value, which apply_option refuses as missing.
            const bool value_follows = argument == option && next != arguments.end();
            BRISVANE_TRY(apply_option(args, option, value_follows ? *next++ : argument.substr(2)));
        } else {
            return refuse(DestinationError::UnknownOption{argument});
        }
    }

    const auto server =
        BRISVANE_TRY(session::parse_connect_args(std::array<std::string, 2>{"--", host.value_or("")}));
    // Telnet arguments have no place for a user, so "ada@host" is refused rather than losing its
    // "ada@".
    if (server.user) return refuse(DestinationError::InvalidHost{*host});
    args.host = server.host;
    return args;
}

}  // namespace brisvane::cli

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "argument_error.hpp"
#include "brisvane/telnet/stream.hpp"
#include "command.hpp"

namespace brisvane::cli {

struct TelnetArgs {
    std::string host;
    std::uint16_t port = telnet::DEFAULT_PORT;
    /// The SSH server to go through.
    std::optional<session::Destination> jump;
};

/// Reads `[-p PORT] [-J [USER@]HOST[:PORT]] [--] HOST`, with the options on either side of the host.
Parsed<TelnetArgs> parse_telnet_args(Arguments arguments);

}  // namespace brisvane::cli

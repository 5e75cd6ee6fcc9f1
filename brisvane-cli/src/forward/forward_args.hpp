#pragma once

#include <string>
#include <vector>

#include "argument_error.hpp"
#include "brisvane/ssh/forward/spec.hpp"
#include "command.hpp"

namespace brisvane::cli {

struct ForwardArgs {
    session::Destination destination;
    /// In the order of the command line; never empty.
    std::vector<ssh::ForwardSpec> forwards;
    /// Those that other machines can reach, as they were typed: "-L *:8080:db:80".
    std::vector<std::string> non_loopback;
};

/// Reads `[CONNECT OPTIONS] -L|-R|-D SPEC... [--] [USER@]HOST`.
Parsed<ForwardArgs> parse_forward_args(Arguments arguments);

}  // namespace brisvane::cli

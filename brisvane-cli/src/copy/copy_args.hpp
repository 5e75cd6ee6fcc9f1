#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "argument_error.hpp"
#include "command.hpp"

namespace brisvane::cli {

enum class CopyDirection : std::uint8_t { Download, Upload };

struct CopyArgs {
    session::Destination destination;
    CopyDirection direction = CopyDirection::Download;
    /// Remote paths come without their server, and are empty for the folder in which it starts.
    std::vector<std::string> sources;
    std::string target;
    bool recursive = false;
    bool force = false;
};

/// Reads `[CONNECT OPTIONS] [-r] [-f] [--] SOURCE... TARGET`, where one side is `[USER@]HOST:PATH`.
Parsed<CopyArgs> parse_copy_args(Arguments arguments);

}  // namespace brisvane::cli

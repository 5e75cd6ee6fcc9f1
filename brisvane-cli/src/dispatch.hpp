#pragma once

#include "command.hpp"

namespace brisvane::cli {

/// Runs the command that the first of the program's arguments names.
ExitStatus cli_main(Arguments arguments);

}  // namespace brisvane::cli

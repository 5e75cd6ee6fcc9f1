#pragma once

#include "forward/forward_args.hpp"

namespace brisvane::cli {

/// The forward command: port forwards without a shell, until Ctrl+C or the end of the connection.
Task<ExitStatus> run_forward(ForwardArgs args);

}  // namespace brisvane::cli

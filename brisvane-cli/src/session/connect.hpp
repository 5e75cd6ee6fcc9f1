#pragma once

#include "brisvane/session/destination.hpp"
#include "command.hpp"

namespace brisvane::cli {

/// The connect command: a remote shell on the console, whose exit status becomes ours.
Task<ExitStatus> run_connect(session::Destination destination);

}  // namespace brisvane::cli

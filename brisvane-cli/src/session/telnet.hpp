#pragma once

#include "session/telnet_args.hpp"

namespace brisvane::cli {

/// The telnet command: a session on the console, through an SSH server or, if the user agrees, in the clear.
Task<ExitStatus> run_telnet(TelnetArgs args);

}  // namespace brisvane::cli

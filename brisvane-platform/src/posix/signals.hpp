#pragma once

#include <csignal>

#include "brisvane/base/io_error.hpp"

namespace brisvane::platform {

/// Hands the signal to `action`, and the disposition it had to `earlier` when that is given, unless the
/// signal was ignored when the program started: whoever started it so, as nohup or a shell's background job
/// do, asked that the signal change nothing, and it goes on changing nothing. Returns whether it took the
/// signal. Every handler of the program for a signal that may come from outside is set here.
IoResult<bool> catch_signal(int signal, const struct sigaction& action, struct sigaction* earlier = nullptr);

}  // namespace brisvane::platform

#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "brisvane/base/result.hpp"
#include "command.hpp"

namespace brisvane::cli {

using Seconds = std::chrono::duration<double>;

struct PlayOptions {
    double speed = 1;
    /// Longer pauses of the recording are shortened to this.
    std::optional<Seconds> idle_limit;
    std::string file;
};

/// Reads `[-s SPEED] [-i SECONDS] [--] FILE`.
Result<PlayOptions, std::string> parse_play_args(Arguments arguments);

/// Turns the times of a recording's records into the pauses before them.
class Pacer {
public:
    explicit Pacer(const PlayOptions& options) : speed_(options.speed), idle_limit_(options.idle_limit) {}

    Seconds pause_before(std::chrono::microseconds time);

private:
    double speed_;
    std::optional<Seconds> idle_limit_;
    std::optional<std::chrono::microseconds> latest_;
};

/// The play command: a ttyrec recording of any length, filtered by `SafeOutput`, on standard output.
ExitStatus run_play(Arguments arguments);

}  // namespace brisvane::cli

#pragma once

// What every command takes and gives.

#include <cstdint>
#include <span>
#include <string>

namespace brisvane::cli {

/// The arguments after the word that names the command.
using Arguments = std::span<const std::string>;

using ExitStatus = std::uint8_t;

inline constexpr ExitStatus STATUS_SUCCESS = 0;
/// The command ran and did not do all that it was asked.
inline constexpr ExitStatus STATUS_FAILURE = 1;
inline constexpr ExitStatus STATUS_USAGE = 2;
/// The connection could not be made, or ended other than by the remote side finishing.
inline constexpr ExitStatus STATUS_NO_CONNECTION = 255;

}  // namespace brisvane::cli

#pragma once

#include <cstdint>

namespace brisvane::ssh {

/// What the user of the multiplexer fuzzer does, by the number that its input gives, taken modulo
/// `USER_ACTIONS`. The seeds' recorder writes the same numbers.
enum class UserAction : std::uint8_t {
    OpenForward,
    OpenSubsystem,
    OpenShell,
    Listen,
    CancelListener,
    DropListener,
    Write,
    Read,
    EndInput,
    DropChannel,
    UseShell,
    DropShell,
    DropTask,
    Disconnect,
    KeepAlive,
};
inline constexpr unsigned USER_ACTIONS = static_cast<unsigned>(UserAction::KeepAlive) + 1;

}  // namespace brisvane::ssh

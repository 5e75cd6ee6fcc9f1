#pragma once

#include <array>
#include <cstdint>

namespace brisvane::config {

enum class AuthMethod : std::uint8_t { Agent, PublicKey, KeyboardInteractive, Password };

/// Every method, in the order in which they are tried unless the user chooses another.
inline constexpr std::array ALL_AUTH_METHODS{AuthMethod::Agent, AuthMethod::PublicKey,
                                             AuthMethod::KeyboardInteractive, AuthMethod::Password};

}  // namespace brisvane::config

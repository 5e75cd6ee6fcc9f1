#pragma once

#include <array>
#include <string>
#include <string_view>

namespace brisvane::ssh {

/// The hybrid key exchanges, in the order in which they are offered.
inline constexpr std::array<std::string_view, 5> POST_QUANTUM_KEX{
    "mlkem768x25519-sha256", "mlkem768nistp256-sha256", "mlkem1024nistp384-sha384", "sntrup761x25519-sha512",
    "sntrup761x25519-sha512@openssh.com"};

/// Whether the name is one of `POST_QUANTUM_KEX`.
bool is_post_quantum(std::string_view key_exchange);

/// What a key exchange agreed on. The MAC of a cipher that authenticates by itself is empty.
struct ConnectionDetails {
    std::string key_exchange;
    std::string host_key_algorithm;
    std::string cipher_to_server;
    std::string cipher_from_server;
    std::string mac_to_server;
    std::string mac_from_server;
    bool strict_key_exchange = false;

    bool operator==(const ConnectionDetails&) const = default;
};

}  // namespace brisvane::ssh

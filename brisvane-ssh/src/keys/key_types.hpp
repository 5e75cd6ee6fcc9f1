#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace brisvane::ssh {

inline constexpr std::string_view ED25519_TYPE = "ssh-ed25519";
inline constexpr std::string_view RSA_TYPE = "ssh-rsa";
inline constexpr std::string_view DSA_TYPE = "ssh-dss";

/// The size of an Ed25519 public key, and of the seed that is its private key.
inline constexpr std::size_t ED25519_BYTES = 32;

/// An ECDSA curve, by its names in SSH and in OpenSSL.
struct Curve {
    std::string_view key_type;
    std::string_view name;
    const char* openssl_name;
    const char* hash;
    std::size_t coordinate_bytes;
};

inline constexpr Curve P256{"ecdsa-sha2-nistp256", "nistp256", "prime256v1", "SHA256", 32};
inline constexpr Curve P384{"ecdsa-sha2-nistp384", "nistp384", "secp384r1", "SHA384", 48};
inline constexpr Curve P521{"ecdsa-sha2-nistp521", "nistp521", "secp521r1", "SHA512", 66};
inline constexpr std::array CURVES{P256, P384, P521};

/// The first byte of a point that is given by both its coordinates, the only form in SSH.
inline constexpr unsigned char UNCOMPRESSED_POINT = 4;

/// Null unless the type is an ECDSA one.
inline const Curve* curve_of(std::string_view key_type) {
    const auto* curve = std::ranges::find(CURVES, key_type, &Curve::key_type);
    return curve == CURVES.end() ? nullptr : curve;
}

/// Whether we can sign with keys of this type.
inline bool is_supported_key_type(std::string_view type) {
    return type == ED25519_TYPE || type == RSA_TYPE || curve_of(type) != nullptr;
}

/// Whether `PublicKey` knows the fields of this type, and so has checked them.
bool is_known_key_type(std::string_view type);

}  // namespace brisvane::ssh

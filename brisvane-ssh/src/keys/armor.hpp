#pragma once

// The Base64 between "-----BEGIN" and "-----END" lines, which PEM and OpenSSH keys share.

#include <optional>
#include <span>
#include <string_view>

#include "brisvane/base/secret.hpp"

namespace brisvane::ssh {

struct ArmoredKey {
    std::string_view label;
    /// The value of the DEK-Info header, which only an encrypted PKCS#1 or SEC1 key has.
    std::optional<std::string_view> dek_info;
    SecretBytes body;
};

/// The first block that is labelled as a private key. Certificates, curve parameters and text may surround
/// it.
std::optional<ArmoredKey> find_armored_key(std::span<const std::string_view> lines);

/// A block in lines of OpenSSH's width.
Secret armor(std::string_view label, ByteView body);

/// The bytes of Base64 text that is spread over lines.
std::optional<SecretBytes> decode_base64_lines(std::span<const std::string_view> lines);

}  // namespace brisvane::ssh

#pragma once

// The three containers of private keys. Each reader checks all that it can before a passphrase is asked for.

#include <span>

#include "keys/armor.hpp"
#include "keys/kdf.hpp"

namespace brisvane::ssh {

/// A key, or the means to get it from a passphrase.
using DecodedKey = std::variant<PrivateKey, EncryptedKey::Unlock>;

/// Reads whichever container the text holds.
KeyResult<DecodedKey> read_any_key(std::string_view text, const KdfLimits& limits);

inline constexpr std::string_view OPENSSH_LABEL = "OPENSSH PRIVATE KEY";

/// Reads the body of an "OPENSSH PRIVATE KEY" block.
KeyResult<DecodedKey> read_openssh_key(ByteView body, const KdfLimits& limits);

/// The text of an OpenSSH private key file, encrypted if there is a passphrase.
std::optional<Secret> write_openssh_key(const PrivateKey::Material& material, std::string_view comment,
                                        const std::optional<Secret>& passphrase);

/// Reads PKCS#1, SEC1 or PKCS#8.
KeyResult<DecodedKey> read_pem_key(const ArmoredKey& block, const KdfLimits& limits);

inline constexpr std::string_view PPK_PREFIX = "PuTTY-User-Key-File-";

/// Reads a PuTTY key file of version 2 or 3.
KeyResult<DecodedKey> read_ppk_key(std::span<const std::string_view> lines, const KdfLimits& limits);

/// The error for a cipher or key derivation that a file names and we do not have.
KeyFileError::UnsupportedCipher unsupported_cipher(std::string_view name);

}  // namespace brisvane::ssh

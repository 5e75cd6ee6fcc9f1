#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "brisvane/base/io_error.hpp"
#include "brisvane/base/path.hpp"
#include "brisvane/base/secret.hpp"

namespace brisvane::ssh {

enum class KeygenKeyType : std::uint8_t { Ed25519, EcdsaP256, EcdsaP384, EcdsaP521, Rsa3072, Rsa4096 };

struct KeygenRequest {
    Path private_key_path;
    std::string comment;
    /// Nothing saves the key unencrypted.
    std::optional<Secret> passphrase;
    KeygenKeyType key_type = KeygenKeyType::EcdsaP384;
};

struct KeygenOutcome {
    Path private_key_file;
    Path public_key_file;
    std::string fingerprint;
    /// The line for `authorized_keys`, without a line break.
    std::string public_key_line;
    bool encrypted = false;
};

/// Why a key pair could not be made or saved.
struct KeygenError {
    struct EmptyPassphrase {};
    struct BadComment {};
    struct UnsafeDirectory {
        Path folder;
    };
    struct GenerateFailed {
        std::string message;
    };
    struct AlreadyExists {
        Path path;
    };
    struct CannotWrite {
        Path path;
        std::string message;
    };

    std::variant<EmptyPassphrase, BadComment, UnsafeDirectory, GenerateFailed, AlreadyExists, CannotWrite>
        value;
};

std::string describe(const KeygenError& error);

/// The private key's path with ".pub" appended.
Path public_key_path(const Path& private_key_path);

/// Generates a key pair and writes both files, the private one in the OpenSSH format. It creates their
/// folder but none above it, never replaces a file, and leaves none behind on failure. It blocks, for
/// seconds with RSA.
Result<KeygenOutcome, KeygenError> generate_private_key(const KeygenRequest& request);

}  // namespace brisvane::ssh

#pragma once

// Private key files in the OpenSSH, PEM and PuTTY formats. These functions block, some for seconds.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "brisvane/base/io_error.hpp"
#include "brisvane/base/path.hpp"
#include "brisvane/base/secret.hpp"
#include "brisvane/ssh/keys/private_key.hpp"

namespace brisvane::ssh {

inline constexpr std::size_t MAX_KEY_FILE_BYTES = 256U << 10;

/// Why a private key file cannot be used. It never holds a secret, and names from the file are sanitised.
struct KeyFileError {
    struct CannotRead {
        IoError error;
    };
    struct TooLarge {
        std::uint64_t limit;
    };
    struct TooOpen {
        std::uint32_t mode;
    };
    struct NotAKey {};
    struct WrongPassphrase {};
    struct TooManyRounds {
        std::uint32_t rounds;
        std::uint32_t limit;
    };
    struct UnsupportedKeyType {
        std::string type;
    };
    struct UnsupportedCipher {
        std::string cipher;
    };
    struct KdfTooExpensive {};

    using Problem = std::variant<CannotRead, TooLarge, TooOpen, NotAKey, WrongPassphrase, TooManyRounds,
                                 UnsupportedKeyType, UnsupportedCipher, KdfTooExpensive>;

    Path path;
    Problem value;
};

std::string describe(const KeyFileError& error);

/// A key that waits for its passphrase. Its cipher and the cost of its key derivation are acceptable.
struct EncryptedKey {
    using Unlock = std::function<Result<PrivateKey, KeyFileError::Problem>(const Secret& passphrase)>;

    Path path;
    Unlock unlock;
};

using LoadedKey = std::variant<PrivateKey, EncryptedKey>;

/// Reads and decodes a key file. The path is taken as it stands: "~" is not expanded.
Result<LoadedKey, KeyFileError> load_private_key_file(const Path& path);

/// Decodes the content of a key file; `path` only names it in errors.
Result<LoadedKey, KeyFileError> decode_private_key(ByteView content, const Path& path);

/// Decrypts the key. Another passphrase is worth trying only after `WrongPassphrase`.
Result<PrivateKey, KeyFileError> decrypt_private_key(const EncryptedKey& key, const Secret& passphrase);

}  // namespace brisvane::ssh

#pragma once

// OpenSSL's hashes and ciphers, by the names that OpenSSL gives them.

#include <memory>
#include <optional>

#include "brisvane/base/secret.hpp"

namespace brisvane::ssh {

template <auto Free>
struct FreeWith {
    void operator()(auto* object) const { Free(object); }
};

/// Owns an object of OpenSSL's.
template <class T, auto Free>
using Owned = std::unique_ptr<T, FreeWith<Free>>;

SecretBytes hash(const char* algorithm, ByteView data);
SecretBytes hmac(const char* hash_algorithm, ByteView key, ByteView data);

/// Compares in a time that does not depend on where the two differ.
bool equal_secrets(ByteView a, ByteView b);

/// Nothing when the system has no randomness to give.
std::optional<Bytes> random_bytes(std::size_t count);

/// The reason for the first of this thread's failures in OpenSSL, all of which are then forgotten.
std::string take_openssl_error();

/// A cipher, with its sizes in bytes.
struct Cipher {
    const char* name;
    std::size_t key_size;
    std::size_t iv_size;
    std::size_t block_size;
    std::size_t tag_size = 0;

    /// How much a key derivation must give: the key, then the IV.
    [[nodiscard]] constexpr std::size_t secret_size() const { return key_size + iv_size; }
};

inline constexpr Cipher AES_128_CBC{"AES-128-CBC", 16, 16, 16};
inline constexpr Cipher AES_192_CBC{"AES-192-CBC", 24, 16, 16};
inline constexpr Cipher AES_256_CBC{"AES-256-CBC", 32, 16, 16};
inline constexpr Cipher AES_128_CTR{"AES-128-CTR", 16, 16, 16};
inline constexpr Cipher AES_192_CTR{"AES-192-CTR", 24, 16, 16};
inline constexpr Cipher AES_256_CTR{"AES-256-CTR", 32, 16, 16};
inline constexpr Cipher AES_128_GCM{"AES-128-GCM", 16, 12, 16, 16};
inline constexpr Cipher AES_256_GCM{"AES-256-GCM", 32, 12, 16, 16};
inline constexpr Cipher TRIPLE_DES_CBC{"DES-EDE3-CBC", 24, 8, 8};
/// OpenSSH's construction, not the IETF's.
inline constexpr Cipher CHACHA20_POLY1305{"ChaCha20", 64, 0, 8, 16};

/// Decrypts whole blocks and leaves their padding in place. `secret` begins with the key and the IV.
/// Nothing when the tag of an authenticated cipher is wrong.
std::optional<SecretBytes> decrypt(const Cipher& cipher, ByteView secret, ByteView data, ByteView tag = {});

/// Encrypts whole blocks with a cipher that has no tag.
std::optional<SecretBytes> encrypt(const Cipher& cipher, ByteView secret, ByteView data);

}  // namespace brisvane::ssh

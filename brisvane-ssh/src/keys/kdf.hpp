#pragma once

// The ways in which key files turn a passphrase into a cipher's key, and what each may cost.

#include <variant>

#include "keys/material.hpp"

namespace brisvane::ssh {

/// A file chooses its own cost, and a derivation cannot be interrupted. Each limit is some ten seconds.
struct KdfLimits {
    std::uint32_t bcrypt_rounds = 2048;
    std::uint32_t iterations = 10'000'000;
    std::uint64_t memory_bytes = std::uint64_t{1} << 30;
    /// The memory, times the passes over it.
    std::uint64_t work_bytes = std::uint64_t{8} << 30;
};

struct Kdf {
    struct Bcrypt {
        std::uint32_t rounds;
    };
    struct Pbkdf2 {
        const EVP_MD* hash;
        std::uint64_t iterations;
    };
    /// With SHA-1 and for triple DES: it gives the key and the IV.
    struct Pkcs12 {
        std::uint64_t iterations;
    };
    struct Scrypt {
        std::uint64_t cost;
        std::uint64_t block_size;
        std::uint64_t parallelism;
    };
    struct Argon2 {
        /// "Argon2d", "Argon2i" or "Argon2id".
        std::string variant;
        std::uint64_t memory_kib;
        std::uint64_t passes;
        std::uint64_t lanes;
    };
    /// The single round of MD5 of a PEM file with a DEK-Info header.
    struct PemMd5 {};

    std::variant<Bcrypt, Pbkdf2, Pkcs12, Scrypt, Argon2, PemMd5> method;
    Bytes salt;
};

/// Refuses parameters that are senseless or too costly, without deriving anything.
KeyResult<void> check_kdf(const Kdf& kdf, const KdfLimits& limits);

/// `size` bytes from a derivation that has passed `check_kdf`.
KeyResult<SecretBytes> derive(const Kdf& kdf, const Secret& passphrase, std::size_t size);

}  // namespace brisvane::ssh

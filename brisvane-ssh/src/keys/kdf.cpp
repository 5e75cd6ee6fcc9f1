/*
 * Judges the cost of a key derivation and then runs it. `check_kdf` tests the salt and hands the
 * parameters to the check for their method, and `derive` makes the matching bcrypt or OpenSSL call
 * into a buffer of the requested size. The check has to come first, because `derive` narrows
 * 64-bit parameters for those calls and does not test them again. Senseless values are reported as
 * NotAKey, and excessive ones as TooManyRounds or KdfTooExpensive.
 */
#include "keys/kdf.hpp"

#include <bit>
#include <limits>

#include <openssl/core_names.h>
#include <openssl/kdf.h>
#include <openssl/param_build.h>
#include <openssl/pkcs12.h>

#include "bcrypt_pbkdf.h"
#include "brisvane/base/match.hpp"

namespace brisvane::ssh {
namespace {

// scrypt hashes its salt again for every 32 bytes of its lanes, so both need a bound of their own.
constexpr std::size_t MAX_SALT_BYTES = 1024;
// 16 MiB. With a block size of 8 a lane takes 128 * 8 = 1024 bytes, so 16384 lanes are the most.
constexpr std::uint64_t MAX_SCRYPT_LANE_BYTES = 16U << 20;

constexpr std::uint64_t SCRYPT_BLOCK_BYTES = 128;
constexpr std::uint64_t MIN_ARGON2_KIB_PER_LANE = 8;
constexpr std::size_t MIN_ARGON2_SALT_BYTES = 8;

// The factors come from the file and may be huge. A wrapped product could look small, as 2^32 *
// 2^32 would become 0, so an overflow counts as exceeding any limit.
bool product_exceeds(std::initializer_list<std::uint64_t> factors, std::uint64_t limit) {
    std::uint64_t product = 1;
    for (const std::uint64_t factor : factors) {
        if (__builtin_mul_overflow(product, factor, &product)) return true;
    }
    return product > limit;
}

// The limit itself is allowed: with 2048, a count of 2048 passes and 2049 gives TooManyRounds.
KeyResult<void> check_rounds(std::uint64_t rounds, std::uint32_t limit) {
    if (rounds == 0) return fail(KeyFileError::NotAKey{});
    // TooManyRounds holds 32 bits, in which 5,000,000,000 would show as 705,032,704. Such counts
    // get the error without a number.
    if (rounds > std::numeric_limits<std::uint32_t>::max()) return fail(KeyFileError::KdfTooExpensive{});
    if (rounds > limit) return fail(KeyFileError::TooManyRounds{static_cast<std::uint32_t>(rounds), limit});
    return {};
}

// Memory is counted for one lane and work for all of them. With the default limits, cost 2^20,
// block size 8 and one lane need exactly 1 GiB and pass; four lanes reach the 8 GiB of work, and a
// fifth is refused although the memory stays the same.
KeyResult<void> check_scrypt(const Kdf::Scrypt& scrypt, const KdfLimits& limits) {
    const auto [cost, block_size, lanes] = scrypt;
    // scrypt is defined only for a cost that is a power of two above 1.
    if (cost < 2 || !std::has_single_bit(cost) || block_size == 0 || lanes == 0) {
        return fail(KeyFileError::NotAKey{});
    }
    // Each lane fills the memory and then reads it.
    if (product_exceeds({SCRYPT_BLOCK_BYTES, block_size, cost}, limits.memory_bytes) ||
        product_exceeds({SCRYPT_BLOCK_BYTES, block_size, cost, lanes, 2}, limits.work_bytes) ||
        product_exceeds({SCRYPT_BLOCK_BYTES, block_size, lanes}, MAX_SCRYPT_LANE_BYTES)) {
        return fail(KeyFileError::KdfTooExpensive{});
    }
    return {};
}

KeyResult<void> check_argon2(const Kdf::Argon2& argon2, ByteView salt, const KdfLimits& limits) {
    // Dividing the memory avoids the overflow that multiplying the lanes could cause: 64 KiB allow
    // 8 lanes, 63 KiB only 7, and no memory allows none.
    if (argon2.passes == 0 || argon2.lanes == 0 ||
        argon2.lanes > argon2.memory_kib / MIN_ARGON2_KIB_PER_LANE || salt.size() < MIN_ARGON2_SALT_BYTES) {
        return fail(KeyFileError::NotAKey{});
    }
    // The lanes share the memory, so they do not multiply it. At 1 GiB the default limits allow 8
    // passes.
    if (product_exceeds({argon2.memory_kib, 1024}, limits.memory_bytes) ||
        product_exceeds({argon2.memory_kib, 1024, argon2.passes}, limits.work_bytes)) {
        return fail(KeyFileError::KdfTooExpensive{});
    }
    return {};
}

// OpenSSL's parameters hold addresses, so the 32-bit copies must live until the derivation is
// done. Under the default limits `check_argon2` keeps the values within 32 bits.
bool derive_argon2(const Kdf::Argon2& argon2, const Secret& passphrase, ByteView salt, MutableByteView out) {
    auto memory_kib = static_cast<std::uint32_t>(argon2.memory_kib);
    auto passes = static_cast<std::uint32_t>(argon2.passes);
    auto lanes = static_cast<std::uint32_t>(argon2.lanes);
    // The parameters point at the passphrase, where a list that OpenSSL builds would leave a copy.
    const std::array parameters{
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, const_cast<char*>(passphrase.c_str()),
                                          passphrase.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<std::uint8_t*>(salt.data()),
                                          salt.size()),
        OSSL_PARAM_construct_uint32(OSSL_KDF_PARAM_ARGON2_MEMCOST, &memory_kib),
        OSSL_PARAM_construct_uint32(OSSL_KDF_PARAM_ITER, &passes),
        OSSL_PARAM_construct_uint32(OSSL_KDF_PARAM_ARGON2_LANES, &lanes),
        OSSL_PARAM_construct_end(),
    };
    // A variant that OpenSSL does not offer leaves `kdf` null, and then the context is null as
    // well, so the result is false.
    const Owned<EVP_KDF, EVP_KDF_free> kdf(EVP_KDF_fetch(nullptr, argon2.variant.c_str(), nullptr));
    const Owned<EVP_KDF_CTX, EVP_KDF_CTX_free> context(EVP_KDF_CTX_new(kdf.get()));
    return context && EVP_KDF_derive(context.get(), out.data(), out.size(), parameters.data()) == 1;
}

// Key and IV come from two separate runs that differ in their purpose, so the IV does not continue
// the key. `out` must have at least 24 bytes; of 32, the last 8 are the IV. The salt is a copy
// because OpenSSL wants it mutable.
bool derive_pkcs12(const Kdf::Pkcs12& pkcs12, const Secret& passphrase, Bytes salt, MutableByteView out) {
    const auto derive_part = [&](int purpose, MutableByteView part) {
        return PKCS12_key_gen_utf8(passphrase.c_str(), static_cast<int>(passphrase.size()), salt.data(),
                                   static_cast<int>(salt.size()), purpose,
                                   static_cast<int>(pkcs12.iterations), static_cast<int>(part.size()),
                                   part.data(), EVP_sha1()) == 1;
    };
    return derive_part(PKCS12_KEY_ID, out.first(TRIPLE_DES_CBC.key_size)) &&
           derive_part(PKCS12_IV_ID, out.subspan(TRIPLE_DES_CBC.key_size));
}

// Each digest covers the one before it, the passphrase and the salt; the first has no predecessor.
// AES-256-CBC needs 48 bytes and so three digests of 16, and a last digest that is too long is
// cut.
void derive_pem_md5(const Secret& passphrase, ByteView salt, MutableByteView out) {
    SecretBytes block;
    while (!out.empty()) {
        ByteWriter(block).bytes(bytes_of(passphrase.expose())).bytes(salt);
        block = hash("MD5", block);
        const std::size_t size = std::min(block.size(), out.size());
        std::copy_n(block.begin(), size, out.begin());
        out = out.subspan(size);
    }
}

}  // namespace

KeyResult<void> check_kdf(const Kdf& kdf, const KdfLimits& limits) {
    // Applies to every method, including the MD5 one, which has no cost to check.
    if (kdf.salt.empty() || kdf.salt.size() > MAX_SALT_BYTES) return fail(KeyFileError::NotAKey{});
    return match(
        kdf.method,
        [&](const Kdf::Bcrypt& bcrypt) { return check_rounds(bcrypt.rounds, limits.bcrypt_rounds); },
        [&](const Kdf::Pbkdf2& pbkdf2) { return check_rounds(pbkdf2.iterations, limits.iterations); },
        [&](const Kdf::Pkcs12& pkcs12) { return check_rounds(pkcs12.iterations, limits.iterations); },
        [&](const Kdf::Scrypt& scrypt) { return check_scrypt(scrypt, limits); },
        [&](const Kdf::Argon2& argon2) { return check_argon2(argon2, kdf.salt, limits); },
        [](const Kdf::PemMd5&) { return KeyResult<void>(); });
}

// A wrong passphrase is not noticed here, as it merely gives other bytes. The exception is an
// empty one for bcrypt.
KeyResult<SecretBytes> derive(const Kdf& kdf, const Secret& passphrase, std::size_t size) {
    // bcrypt is not defined for an empty passphrase, so no file has one.
    if (passphrase.empty() && std::holds_alternative<Kdf::Bcrypt>(kdf.method)) {
        return fail(KeyFileError::WrongPassphrase{});
    }

    const Bytes& salt = kdf.salt;
    SecretBytes out(size);
    const bool derived = match(
        kdf.method,
        [&](const Kdf::Bcrypt& bcrypt) {
            // Success is 0 here, whereas the OpenSSL calls below return 1.
            return brisvane_bcrypt_pbkdf(passphrase.c_str(), passphrase.size(), salt.data(), salt.size(),
                                         out.data(), size, bcrypt.rounds) == 0;
        },
        [&](const Kdf::Pbkdf2& pbkdf2) {
            // The default limit of 10,000,000 iterations fits an int.
            return PKCS5_PBKDF2_HMAC(passphrase.c_str(), static_cast<int>(passphrase.size()), salt.data(),
                                     static_cast<int>(salt.size()), static_cast<int>(pbkdf2.iterations),
                                     pbkdf2.hash, static_cast<int>(size), out.data()) == 1;
        },
        [&](const Kdf::Pkcs12& pkcs12) { return derive_pkcs12(pkcs12, passphrase, salt, out); },
        [&](const Kdf::Scrypt& scrypt) {
            // The memory is already bounded, and OpenSSL's own bound of 32 MiB is too tight.
            constexpr auto ANY_MEMORY = std::numeric_limits<std::uint64_t>::max();
            return EVP_PBE_scrypt(passphrase.c_str(), passphrase.size(), salt.data(), salt.size(),
                                  scrypt.cost, scrypt.block_size, scrypt.parallelism, ANY_MEMORY, out.data(),
                                  size) == 1;
        },
        [&](const Kdf::Argon2& argon2) { return derive_argon2(argon2, passphrase, salt, out); },
        [&](const Kdf::PemMd5&) {
            derive_pem_md5(passphrase, salt, out);
            return true;
        });

    // With sound parameters, what is left to fail is getting the memory.
    if (!derived) return fail(KeyFileError::KdfTooExpensive{});
    return out;
}

}  // namespace brisvane::ssh

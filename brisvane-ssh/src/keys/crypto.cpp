/*
 * Wraps OpenSSL's digests, MACs, ciphers and random source in functions that return buffers of
 * their own. Encryption and decryption split a derived secret into key and IV and meet in one
 * routine that runs the cipher. ChaCha20-Poly1305 is assembled here from the bare stream cipher
 * and a separate MAC. A missing hash or MAC goes to `fatal`, while a cipher that fails gives
 * nothing.
 */
#include "keys/crypto.hpp"

#include <array>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "brisvane/base/result.hpp"
#include "brisvane/ssh/digest.hpp"

namespace brisvane::ssh {
namespace {

enum class Direction { Decrypt, Encrypt };

SecretBytes mac(const char* algorithm, const char* hash_algorithm, ByteView key, ByteView data) {
    // A null key means "keep the last one" to OpenSSL, so an empty key needs an address too.
    const void* key_bytes = key.empty() ? static_cast<const void*>("") : key.data();
    // Room for the longest digest, cut down afterwards to what was written: 32 bytes for HMAC with
    // SHA-256, 16 for Poly1305.
    SecretBytes code(EVP_MAX_MD_SIZE);
    std::size_t size = 0;
    if (EVP_Q_mac(nullptr, algorithm, nullptr, hash_algorithm, nullptr, key_bytes, key.size(), data.data(),
                  data.size(), code.data(), code.size(), &size) == nullptr) {
        fatal("OpenSSL lacks a built-in MAC");
    }
    code.resize(size);
    return code;
}

// Padding is switched off, so in CBC mode the data must be whole blocks: 20 bytes under AES make
// the final call fail. OpenSSL sees only the addresses of key and IV, so both must have the length
// that the cipher expects.
std::optional<SecretBytes> run_cipher(const char* name, Direction direction, ByteView key, ByteView iv,
                                      ByteView data, ByteView tag = {}) {
    const Owned<EVP_CIPHER, EVP_CIPHER_free> cipher(EVP_CIPHER_fetch(nullptr, name, nullptr));
    const Owned<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free> context(EVP_CIPHER_CTX_new());
    if (!cipher || !context ||
        EVP_CipherInit_ex2(context.get(), cipher.get(), key.data(), iv.data(),
                           direction == Direction::Encrypt ? 1 : 0, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1) {
        return std::nullopt;
    }
    // GCM compares the tag in the final call, so it has to be set before that. The copy is there
    // because the control call takes a pointer to mutable bytes.
    if (Bytes expected = to_bytes(tag);
        !expected.empty() && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_AEAD_SET_TAG,
                                                 static_cast<int>(expected.size()), expected.data()) != 1) {
        return std::nullopt;
    }

    SecretBytes output(data.size() + EVP_MAX_BLOCK_LENGTH);
    int size = 0;
    int last_size = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &size, data.data(), static_cast<int>(data.size())) !=
            1 ||
        EVP_CipherFinal_ex(context.get(), output.data() + size, &last_size) != 1) {
        return std::nullopt;
    }
    output.resize(static_cast<std::size_t>(size) + static_cast<std::size_t>(last_size));
    return output;
}

// A key file is sealed like packet number 0 without a length field: the stream's first block keys
// Poly1305, and the data begins at the second. The latter half of the secret would hide the length.
std::optional<SecretBytes> decrypt_chacha20_poly1305(ByteView secret, ByteView data, ByteView tag) {
    // The 16-byte IV of OpenSSL's ChaCha20 starts with a little-endian block counter, so a first
    // byte of 0 or 1 selects the block. The zeros after it hold the packet number.
    constexpr std::array<std::uint8_t, 16> FIRST_BLOCK{0};
    constexpr std::array<std::uint8_t, 16> SECOND_BLOCK{1};
    constexpr std::array<std::uint8_t, 32> ZEROS{};
    const char* name = CHACHA20_POLY1305.name;
    const ByteView key = secret.first(32);

    // Encrypting zeros yields the bare key stream, whose first 32 bytes are the Poly1305 key. The
    // tag covers the encrypted data, so a mismatch returns before anything is decrypted.
    const auto tag_key = run_cipher(name, Direction::Encrypt, key, FIRST_BLOCK, ZEROS);
    if (!tag_key || !equal_secrets(mac("POLY1305", nullptr, *tag_key, data), tag)) return std::nullopt;
    return run_cipher(name, Direction::Decrypt, key, SECOND_BLOCK, data);
}

}  // namespace

SecretBytes hash(const char* algorithm, ByteView data) {
    SecretBytes digest(EVP_MAX_MD_SIZE);
    std::size_t size = 0;
    if (EVP_Q_digest(nullptr, algorithm, nullptr, data.data(), data.size(), digest.data(), &size) != 1) {
        fatal("OpenSSL lacks a built-in hash");
    }
    digest.resize(size);
    return digest;
}

Bytes sha256(ByteView data) {
    return to_bytes(hash("SHA256", data));
}

SecretBytes hmac(const char* hash_algorithm, ByteView key, ByteView data) {
    return mac("HMAC", hash_algorithm, key, data);
}

bool equal_secrets(ByteView a, ByteView b) {
    // CRYPTO_memcmp reads the same count from both sides, so the sizes must match first. Only a
    // difference in length ends the comparison early.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::optional<Bytes> random_bytes(std::size_t count) {
    Bytes bytes(count);
    if (RAND_bytes_ex(nullptr, bytes.data(), count, 0) != 1) return std::nullopt;
    return bytes;
}

std::string take_openssl_error() {
    // ERR_get_error takes the oldest entry, and the reason is static text that outlives the
    // clearing of the queue. An empty queue gives null.
    const char* reason = ERR_reason_error_string(ERR_get_error());
    ERR_clear_error();
    return reason == nullptr ? "unknown error" : reason;
}

std::optional<SecretBytes> decrypt(const Cipher& cipher, ByteView secret, ByteView data, ByteView tag) {
    // The exact size is required, so a 12-byte tag for AES-256-GCM is refused, as is any tag for a
    // CBC or CTR cipher.
    if (tag.size() != cipher.tag_size) return std::nullopt;
    if (std::string_view(cipher.name) == CHACHA20_POLY1305.name) {
        return decrypt_chacha20_poly1305(secret, data, tag);
    }
    // The secret must hold at least `secret_size()` bytes. For AES-256-CTR, bytes 0 to 31 are the
    // key and 32 to 47 the IV.
    return run_cipher(cipher.name, Direction::Decrypt, secret.first(cipher.key_size),
                      secret.subspan(cipher.key_size, cipher.iv_size), data, tag);
}

std::optional<SecretBytes> encrypt(const Cipher& cipher, ByteView secret, ByteView data) {
    return run_cipher(cipher.name, Direction::Encrypt, secret.first(cipher.key_size),
                      secret.subspan(cipher.key_size, cipher.iv_size), data);
}

}  // namespace brisvane::ssh

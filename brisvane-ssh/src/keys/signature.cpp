/*
 * Signs data with a private key through OpenSSL and packs the result as SSH expects: the
 * algorithm's name, then the signature. `sign` first checks that key and algorithm fit, then picks
 * the hash, signs, and converts ECDSA's output. `verifies_own_signature` shares the signing step
 * but stays with OpenSSL's own format, since the signature never leaves the function.
 */
#include "keys/signature.hpp"

#include <openssl/ec.h>

#include "keys/material.hpp"

namespace brisvane::ssh {
namespace {

constexpr std::string_view RSA_SHA256 = "rsa-sha2-256";
constexpr std::string_view RSA_SHA512 = "rsa-sha2-512";

using DigestContext = Owned<EVP_MD_CTX, EVP_MD_CTX_free>;

// "ssh-rsa" as a signature algorithm means SHA-1, which is never used.
bool signs_with(std::string_view key_type, std::string_view algorithm) {
    return key_type == RSA_TYPE ? algorithm == RSA_SHA256 || algorithm == RSA_SHA512 : algorithm == key_type;
}

/// Null for Ed25519, which hashes by itself.
const char* hash_of(std::string_view algorithm) {
    if (const Curve* curve = curve_of(algorithm)) return curve->hash;
    if (algorithm == RSA_SHA256) return "SHA256";
    if (algorithm == RSA_SHA512) return "SHA512";
    // Unrecognised names end here as well, so `sign` has to rule them out with `signs_with` before
    // it asks for a hash.
    return nullptr;
}

std::optional<Bytes> openssl_signature(EVP_PKEY* key, const char* hash, ByteView data) {
    const DigestContext context(EVP_MD_CTX_new());
    // This is the largest size a signature can have. A DER signature varies in length: for P-256
    // the room is 72 bytes and the result is often 70 or 71, hence the `resize` below.
    Bytes signature(static_cast<std::size_t>(EVP_PKEY_get_size(key)));
    std::size_t size = signature.size();
    // Signing takes a single call because OpenSSL offers Ed25519 no piecewise update.
    if (!context ||
        EVP_DigestSignInit_ex(context.get(), nullptr, hash, nullptr, nullptr, key, nullptr) != 1 ||
        EVP_DigestSign(context.get(), signature.data(), &size, data.data(), data.size()) != 1) {
        return std::nullopt;
    }
    signature.resize(size);
    return signature;
}

/// OpenSSL gives ECDSA's two numbers in DER; SSH wants them as `mpint`s.
std::optional<Bytes> ecdsa_numbers(ByteView der) {
    // `d2i_ECDSA_SIG` moves the pointer it is given, so it gets a copy.
    const std::uint8_t* cursor = der.data();
    const Owned<ECDSA_SIG, ECDSA_SIG_free> signature(
        d2i_ECDSA_SIG(nullptr, &cursor, static_cast<long>(der.size())));
    if (!signature) return std::nullopt;
    Bytes numbers;
    // The `get0` calls only lend the numbers; `signature` still owns them and must live until both
    // are written.
    ByteWriter(numbers)
        .blob(mpint(ECDSA_SIG_get0_r(signature.get())))
        .blob(mpint(ECDSA_SIG_get0_s(signature.get())));
    return numbers;
}

}  // namespace

const PublicKey& PrivateKey::public_key() const {
    return material_->public_key;
}

std::optional<Bytes> PrivateKey::sign(std::string_view algorithm, ByteView data) const {
    if (!signs_with(public_key().type(), algorithm)) return std::nullopt;
    auto signature = openssl_signature(material_->key.get(), hash_of(algorithm), data);
    // For ECDSA the key type and the algorithm share one name, so `curve_of` works on either.
    if (signature && curve_of(algorithm) != nullptr) signature = ecdsa_numbers(*signature);
    if (!signature) return std::nullopt;

    Bytes encoded;
    ByteWriter(encoded).string(algorithm).blob(*signature);
    return encoded;
}

bool verifies_own_signature(const PrivateKey::Material& material) {
    const std::string_view type = material.public_key.type();
    // The type "ssh-rsa" names no hash that is used here, so RSA keys are tried with SHA-256. For
    // the other types the key type is already the algorithm.
    const char* hash = hash_of(type == RSA_TYPE ? RSA_SHA256 : type);
    EVP_PKEY* key = material.key.get();
    const ByteView message = material.public_key.blob();

    const auto signature = openssl_signature(key, hash, message);
    const DigestContext context(EVP_MD_CTX_new());
    return signature && context &&
           EVP_DigestVerifyInit_ex(context.get(), nullptr, hash, nullptr, nullptr, key, nullptr) == 1 &&
           EVP_DigestVerify(context.get(), signature->data(), signature->size(), message.data(),
                            message.size()) == 1;
}

}  // namespace brisvane::ssh

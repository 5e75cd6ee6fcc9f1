/*
 * Builds OpenSSL keys from the bare numbers of key files and turns keys back into SSH's encoding.
 * Each `make_` function gathers the numbers of one algorithm and hands the resulting key to
 * `adopt_key`, where the `PrivateKey` is made. That step encodes the public half, which also
 * checks type and size, and then has the key verify a signature of its own. Failures inside
 * OpenSSL show up as null pointers on the way and end as `NotAKey`.
 */
#include "keys/material.hpp"

#include <utility>

#include <fmt/core.h>
#include <openssl/core_names.h>
#include <openssl/param_build.h>

#include "keys/signature.hpp"

namespace brisvane::ssh {
namespace {

// OpenSSH's bounds. The upper one also bounds the time that a hostile file can cost.
constexpr int MIN_RSA_BITS = 1024;
constexpr int MAX_RSA_BITS = 16384;
// 16384 / 8 + 1 = 2049 bytes: the extra one is the leading zero that an `mpint` needs when its top
// bit is set.
constexpr std::size_t MAX_NUMBER_BYTES = MAX_RSA_BITS / 8 + 1;

using ParameterList = Owned<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>;

// OpenSSL wipes its own copies of a number only if the number is marked as secure.
Bignum secret_number(ByteView bytes = {}) {
    Bignum number(BN_secure_new());
    // The size is tested before the cast to `int`, so the cast cannot overflow. Without an
    // argument the result is zero, ready to receive the result of a calculation.
    if (!number || bytes.size() > MAX_NUMBER_BYTES ||
        BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), number.get()) == nullptr) {
        return nullptr;
    }
    // Makes OpenSSL choose its constant-time routines for divisions and inverses with this number.
    BN_set_flags(number.get(), BN_FLG_CONSTTIME);
    return number;
}

Bignum number_of(const EVP_PKEY* key, const char* name) {
    BIGNUM* number = nullptr;
    // OpenSSL allocates the number because the pointer starts as null. If the key has no such
    // number the pointer stays null, and callers test for that.
    EVP_PKEY_get_bn_param(key, name, &number);
    return Bignum(number);
}

OpenSslKey import_key(const char* algorithm, const ParameterList& list) {
    // The builder holds pointers to the numbers pushed into it and reads them here, so they must
    // live until this call.
    const Owned<OSSL_PARAM, OSSL_PARAM_free> parameters(OSSL_PARAM_BLD_to_param(list.get()));
    const Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free> context(
        EVP_PKEY_CTX_new_from_name(nullptr, algorithm, nullptr));
    EVP_PKEY* key = nullptr;
    if (parameters && context && EVP_PKEY_fromdata_init(context.get()) == 1) {
        EVP_PKEY_fromdata(context.get(), &key, EVP_PKEY_KEYPAIR, parameters.get());
    }
    return OpenSslKey(key);
}

/// The private exponent modulo one less than a prime factor.
Bignum reduced_exponent(const Bignum& exponent, const Bignum& prime, BN_CTX* scratch) {
    // A factor given as 1 makes this zero, and `BN_mod` then fails instead of dividing by it.
    const Bignum order = secret_number();
    Bignum reduced = secret_number();
    if (!order || !reduced || BN_sub(order.get(), prime.get(), BN_value_one()) != 1 ||
        BN_mod(reduced.get(), exponent.get(), order.get(), scratch) != 1) {
        return nullptr;
    }
    return reduced;
}

KeyResult<Bytes> ed25519_blob(const EVP_PKEY* key) {
    std::array<std::uint8_t, ED25519_BYTES> point{};
    std::size_t size = point.size();
    if (EVP_PKEY_get_raw_public_key(key, point.data(), &size) != 1) return fail(KeyFileError::NotAKey{});
    Bytes blob;
    ByteWriter(blob).string(ED25519_TYPE).blob(point);
    return blob;
}

KeyResult<Bytes> ecdsa_blob(const EVP_PKEY* key) {
    std::array<char, 64> group{};
    const bool named = EVP_PKEY_get_group_name(key, group.data(), group.size(), nullptr) == 1;
    // The replacement text serves the error message when a key's curve is given by parameters
    // without a name.
    const std::string_view group_name = named ? group.data() : "unnamed curve";
    const auto* curve = std::ranges::find(CURVES, group_name, &Curve::openssl_name);
    if (curve == CURVES.end())
        return fail(KeyFileError::UnsupportedKeyType{fmt::format("ECDSA ({})", group_name)});

    // A PEM file may hold the point compressed, so it is put together from its coordinates.
    Bytes point{UNCOMPRESSED_POINT};
    // X and Y follow the marker byte, each padded with zeros on the left to the curve's width. For
    // P-256 that makes 1 + 32 + 32 = 65 bytes. A coordinate too long for its width makes
    // `BN_bn2binpad` return -1.
    for (const char* name : {OSSL_PKEY_PARAM_EC_PUB_X, OSSL_PKEY_PARAM_EC_PUB_Y}) {
        const Bignum number = number_of(key, name);
        Bytes coordinate(curve->coordinate_bytes);
        if (!number ||
            BN_bn2binpad(number.get(), coordinate.data(), static_cast<int>(coordinate.size())) < 0) {
            return fail(KeyFileError::NotAKey{});
        }
        append(point, coordinate);
    }
    Bytes blob;
    ByteWriter(blob).string(curve->key_type).string(curve->name).blob(point);
    return blob;
}

KeyResult<Bytes> rsa_blob(const EVP_PKEY* key) {
    // `adopt_key` signs with the key later on, so an oversized modulus has to be refused before
    // that work begins.
    if (const int bits = EVP_PKEY_get_bits(key); bits < MIN_RSA_BITS || bits > MAX_RSA_BITS) {
        return fail(KeyFileError::UnsupportedKeyType{fmt::format("{} ({} bits)", RSA_TYPE, bits)});
    }
    Bytes blob;
    // SSH puts the exponent before the modulus, the reverse of `RsaNumbers`.
    ByteWriter(blob)
        .string(RSA_TYPE)
        .blob(key_number(key, OSSL_PKEY_PARAM_RSA_E))
        .blob(key_number(key, OSSL_PKEY_PARAM_RSA_N));
    return blob;
}

KeyResult<Bytes> public_blob(const EVP_PKEY* key) {
    if (EVP_PKEY_is_a(key, "ED25519") == 1) return ed25519_blob(key);
    if (EVP_PKEY_is_a(key, "EC") == 1) return ecdsa_blob(key);
    if (EVP_PKEY_is_a(key, "RSA") == 1) return rsa_blob(key);
    // DSA is recognised separately so that the error gives the name in `DSA_TYPE` instead of
    // OpenSSL's.
    if (EVP_PKEY_is_a(key, "DSA") == 1) return fail(KeyFileError::UnsupportedKeyType{std::string(DSA_TYPE)});
    const char* name = EVP_PKEY_get0_type_name(key);
    if (name == nullptr) return fail(KeyFileError::NotAKey{});
    return fail(KeyFileError::UnsupportedKeyType{name});
}

}  // namespace

KeyResult<PrivateKey> adopt_key(OpenSslKey key) {
    if (!key) return fail(KeyFileError::NotAKey{});
    // The blob is made while `key` still owns the OpenSSL key, which is moved away below.
    auto public_key = PublicKey::from_blob(BRISVANE_TRY(public_blob(key.get())));
    if (!public_key) return fail(KeyFileError::NotAKey{});

    auto material = std::make_shared<const PrivateKey::Material>(
        PrivateKey::Material{std::move(key), std::move(*public_key)});
    // Numbers can parse well and still not belong together. A signature made with the private half
    // and checked with the public one reveals that.
    if (!verifies_own_signature(*material)) return fail(KeyFileError::NotAKey{});
    return PrivateKey(std::move(material));
}

// OpenSSL computes the public half from the seed, so the signature test in `adopt_key` cannot
// notice a different public half stated in a file. Callers compare that with
// `require_public_half`.
KeyResult<PrivateKey> make_ed25519_key(ByteView seed) {
    if (seed.size() != ED25519_BYTES) return fail(KeyFileError::NotAKey{});
    return adopt_key(
        OpenSslKey(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed.data(), seed.size())));
}

KeyResult<PrivateKey> make_ecdsa_key(const Curve& curve, ByteView point, ByteView scalar) {
    const Bignum secret = secret_number(scalar);
    const ParameterList list(OSSL_PARAM_BLD_new());
    if (!secret || !list || point.empty() ||
        OSSL_PARAM_BLD_push_utf8_string(list.get(), OSSL_PKEY_PARAM_GROUP_NAME, curve.openssl_name, 0) != 1 ||
        OSSL_PARAM_BLD_push_octet_string(list.get(), OSSL_PKEY_PARAM_PUB_KEY, point.data(), point.size()) !=
            1 ||
        OSSL_PARAM_BLD_push_BN(list.get(), OSSL_PKEY_PARAM_PRIV_KEY, secret.get()) != 1) {
        return fail(KeyFileError::NotAKey{});
    }
    return adopt_key(import_key("EC", list));
}

KeyResult<PrivateKey> make_rsa_key(const RsaNumbers& numbers) {
    const Bignum n = secret_number(numbers.modulus);
    const Bignum e = secret_number(numbers.public_exponent);
    const Bignum d = secret_number(numbers.private_exponent);
    const Bignum p = secret_number(numbers.p);
    const Bignum q = secret_number(numbers.q);
    const Owned<BN_CTX, BN_CTX_free> scratch(BN_CTX_secure_new());
    const ParameterList list(OSSL_PARAM_BLD_new());
    // An empty field gives the number zero, not null, so it is not caught here.
    if (!n || !e || !d || !p || !q || !scratch || !list) return fail(KeyFileError::NotAKey{});

    // These values speed up RSA and follow from the others, so they are computed instead of read.
    // With p = 11, q = 3 and d = 7 they are 7 mod 10 = 7 and 7 mod 2 = 1, and the inverse of 3
    // modulo 11 is 4.
    const Bignum d_mod_p = reduced_exponent(d, p, scratch.get());
    const Bignum d_mod_q = reduced_exponent(d, q, scratch.get());
    const Bignum q_inverse = secret_number();
    if (!d_mod_p || !d_mod_q || !q_inverse ||
        BN_mod_inverse(q_inverse.get(), q.get(), p.get(), scratch.get()) == nullptr) {
        return fail(KeyFileError::NotAKey{});
    }

    // The entries refer to the numbers above without owning them.
    const std::pair<const char*, const Bignum&> fields[] = {
        {OSSL_PKEY_PARAM_RSA_N, n},
        {OSSL_PKEY_PARAM_RSA_E, e},
        {OSSL_PKEY_PARAM_RSA_D, d},
        {OSSL_PKEY_PARAM_RSA_FACTOR1, p},
        {OSSL_PKEY_PARAM_RSA_FACTOR2, q},
        {OSSL_PKEY_PARAM_RSA_EXPONENT1, d_mod_p},
        {OSSL_PKEY_PARAM_RSA_EXPONENT2, d_mod_q},
        {OSSL_PKEY_PARAM_RSA_COEFFICIENT1, q_inverse},
    };
    for (const auto& [name, number] : fields) {
        if (OSSL_PARAM_BLD_push_BN(list.get(), name, number.get()) != 1) return fail(KeyFileError::NotAKey{});
    }
    return adopt_key(import_key("RSA", list));
}

KeyResult<PublicKey> supported_public_key(ByteView blob) {
    auto key = PublicKey::from_blob(blob);
    if (!key) return fail(KeyFileError::NotAKey{});
    // A well-formed key of a type that we cannot use is told apart from a broken one, so that the
    // user learns its type.
    if (!is_supported_key_type(key->type()))
        return fail(KeyFileError::UnsupportedKeyType{std::string(key->type())});
    return std::move(*key);
}

KeyResult<PrivateKey> require_public_half(KeyResult<PrivateKey> key, const PublicKey& stated) {
    // A key that already failed passes through with its own error.
    if (key && key->public_key() != stated) return fail(KeyFileError::NotAKey{});
    return key;
}

SecretBytes mpint(const BIGNUM* number) {
    // Zero is empty in SSH's encoding too, so a caller cannot tell it from a missing number.
    if (number == nullptr || BN_is_zero(number) == 1) return {};
    // One bit more than the number needs, for the sign.
    const int size = BN_num_bits(number) / 8 + 1;
    // 127 has 7 bits and takes 7 / 8 + 1 = 1 byte. 128 has 8 bits and takes 2, 00 80, because a
    // set top bit would make it negative.
    SecretBytes bytes(static_cast<std::size_t>(size));
    BN_bn2binpad(number, bytes.data(), size);
    return bytes;
}

SecretBytes key_number(const EVP_PKEY* key, const char* name) {
    return mpint(number_of(key, name).get());
}

}  // namespace brisvane::ssh

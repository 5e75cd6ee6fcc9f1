// PKCS#1, SEC1 and PKCS#8. OpenSSL parses the DER; deriving and decrypting are done apart from that, so
// that the cost is known first.

#include <limits>

#include <openssl/x509.h>

#include "brisvane/base/encoding.hpp"
#include "brisvane/base/text.hpp"
#include "keys/containers.hpp"

namespace brisvane::ssh {
namespace {

// Room for the largest RSA key. OpenSSL bounds only a key's modulus, and would compute with any exponent.
constexpr std::size_t MAX_DER_BYTES = 12U << 10;
constexpr std::size_t DEK_SALT_BYTES = 8;
// All of these work in CBC mode, so `seal` can demand whole blocks.
constexpr std::array CIPHERS{AES_128_CBC, AES_192_CBC, AES_256_CBC, TRIPLE_DES_CBC};

// The form of the plain DER. An encrypted PKCS#8 file counts as `Pkcs8`, because that is what
// decrypting it gives.
enum class Syntax { Pkcs1, Sec1, Pkcs8 };

// Returns null for DER that does not parse. Bytes after the outermost structure are ignored, and
// `SealedKey` depends on that for its padding.
OpenSslKey parse_key(Syntax syntax, ByteView der) {
    const std::uint8_t* cursor = der.data();
    const auto size = static_cast<long>(der.size());
    if (syntax != Syntax::Pkcs8) {
        return OpenSslKey(
            d2i_PrivateKey(syntax == Syntax::Pkcs1 ? EVP_PKEY_RSA : EVP_PKEY_EC, nullptr, &cursor, size));
    }
    const Owned<PKCS8_PRIV_KEY_INFO, PKCS8_PRIV_KEY_INFO_free> info(
        d2i_PKCS8_PRIV_KEY_INFO(nullptr, &cursor, size));
    return OpenSslKey(info ? EVP_PKCS82PKEY(info.get()) : nullptr);
}

struct Encryption {
    Cipher cipher;
    Kdf kdf;
    /// Empty when the derivation gives the IV too.
    Bytes iv;
};

// Keeps its own copy of the data, because it is opened after the reading function has returned.
struct SealedKey {
    Syntax syntax;
    Encryption encryption;
    Bytes data;

    KeyResult<PrivateKey> operator()(const Secret& passphrase) const {
        const auto& [cipher, kdf, iv] = encryption;
        // `decrypt` expects the key followed by the IV. With AES-256-CBC and an IV of 16 bytes
        // from the file, 48 - 16 = 32 bytes are derived and the IV is appended. With an empty
        // `iv`, all of it is derived.
        SecretBytes secret = BRISVANE_TRY(derive(kdf, passphrase, cipher.secret_size() - iv.size()));
        ByteWriter(secret).bytes(iv);
        // These formats have no check value: a wrong passphrase shows as DER that makes no sense. DER also
        // states its own length, so the padding after it can stay.
        const auto der = decrypt(cipher, secret, data);
        OpenSslKey key = der ? parse_key(syntax, *der) : nullptr;
        if (!key) return fail(KeyFileError::WrongPassphrase{});
        // From here on the passphrase is taken as right, so an unsupported type or a bad key is
        // reported as such.
        return adopt_key(std::move(key));
    }
};

// Each encrypted form passes through here, so the cost limits and the test for whole blocks apply
// to all of them before a passphrase is used.
KeyResult<DecodedKey> seal(Syntax syntax, Encryption encryption, ByteView data, const KdfLimits& limits) {
    BRISVANE_TRY(check_kdf(encryption.kdf, limits));
    if (data.empty() || data.size() % encryption.cipher.block_size != 0) return fail(KeyFileError::NotAKey{});
    return SealedKey{syntax, std::move(encryption), to_bytes(data)};
}

KeyResult<Cipher> find_cipher(std::string_view name) {
    // DEK-Info lines write names in capitals and OpenSSL's object names are in lower case, so case
    // is ignored.
    const auto* cipher = std::ranges::find_if(
        CIPHERS, [&](const Cipher& candidate) { return equal_ignoring_ascii_case(candidate.name, name); });
    if (cipher == CIPHERS.end()) return fail(unsupported_cipher(name));
    return *cipher;
}

/// Reads "AES-128-CBC,{the IV in hexadecimal}".
KeyResult<Encryption> read_dek_info(std::string_view dek_info) {
    const auto fields = split(dek_info, ',');
    const Cipher cipher = BRISVANE_TRY(find_cipher(fields[0]));
    const auto iv = fields.size() == 2 ? hex_decode(trim(fields[1])) : std::nullopt;
    if (!iv || iv->size() != cipher.iv_size) return fail(KeyFileError::NotAKey{});
    // The first 8 bytes of the IV double as the salt. The size check above must come first: it
    // ensures that the IV has the cipher's full length, 8 bytes for triple DES and 16 for AES.
    return Encryption{cipher, {Kdf::PemMd5{}, to_bytes(ByteView(*iv).first(DEK_SALT_BYTES))}, *iv};
}

std::string name_of(const X509_ALGOR& algorithm) {
    std::array<char, 80> name{};
    // Gives OpenSSL's name, or the dotted number for an identifier that it does not know. The
    // array starts as zeros, so a failure leaves an empty name.
    OBJ_obj2txt(name.data(), static_cast<int>(name.size()), algorithm.algorithm, 0);
    return name.data();
}

Bytes octets(const ASN1_STRING* string) {
    // Copies the bytes, so the result outlives the ASN.1 structure.
    return to_bytes(
        ByteView(ASN1_STRING_get0_data(string), static_cast<std::size_t>(ASN1_STRING_length(string))));
}

/// Empty when the value is no octet string.
Bytes octets(const ASN1_TYPE* value) {
    return value != nullptr && value->type == V_ASN1_OCTET_STRING ? octets(value->value.octet_string)
                                                                  : Bytes();
}

/// A count that 64 bits cannot hold becomes the largest that they can, which no limit admits.
std::uint64_t count(const ASN1_INTEGER* integer) {
    std::uint64_t value = 0;
    // A negative count fails here as well and becomes the same maximum.
    return ASN1_INTEGER_get_uint64(&value, integer) == 1 ? value : std::numeric_limits<std::uint64_t>::max();
}

// Null from OpenSSL covers parameters that are absent, that are no sequence, or that do not fit
// `item`.
template <class T, auto Free>
KeyResult<Owned<T, Free>> parameters_of(const X509_ALGOR& algorithm, const ASN1_ITEM* item) {
    Owned<T, Free> parameters(static_cast<T*>(ASN1_TYPE_unpack_sequence(item, algorithm.parameter)));
    if (!parameters) return fail(KeyFileError::NotAKey{});
    return parameters;
}

KeyResult<Kdf> read_pbkdf2(const X509_ALGOR& algorithm) {
    const auto pbkdf2 =
        BRISVANE_TRY(parameters_of<PBKDF2PARAM, PBKDF2PARAM_free>(algorithm, ASN1_ITEM_rptr(PBKDF2PARAM)));
    // The standard's default, which a file may leave unstated.
    const EVP_MD* hash = EVP_sha1();
    if (pbkdf2->prf != nullptr) {
        int hash_id = NID_undef;
        // Finds the digest behind an HMAC identifier. If the lookup fails, `hash_id` stays
        // undefined and no digest is found for it below.
        EVP_PBE_find(EVP_PBE_TYPE_PRF, OBJ_obj2nid(pbkdf2->prf->algorithm), nullptr, &hash_id, nullptr);
        hash = EVP_get_digestbynid(hash_id);
        if (hash == nullptr) return fail(unsupported_cipher(name_of(*pbkdf2->prf)));
    }
    // The optional key length in the parameters is not used, since the cipher decides how much is
    // derived.
    return Kdf{Kdf::Pbkdf2{hash, count(pbkdf2->iter)}, octets(pbkdf2->salt)};
}

KeyResult<Kdf> read_scrypt(const X509_ALGOR& algorithm) {
    const auto scrypt = BRISVANE_TRY(
        parameters_of<SCRYPT_PARAMS, SCRYPT_PARAMS_free>(algorithm, ASN1_ITEM_rptr(SCRYPT_PARAMS)));
    return Kdf{Kdf::Scrypt{count(scrypt->costParameter), count(scrypt->blockSize),
                           count(scrypt->parallelizationParameter)},
               octets(scrypt->salt)};
}

KeyResult<Kdf> read_kdf(const X509_ALGOR& algorithm) {
    // Both algorithms give a `Kdf` whose numbers are still unchecked. `seal` compares them with
    // the limits.
    switch (OBJ_obj2nid(algorithm.algorithm)) {
        case NID_id_pbkdf2: return read_pbkdf2(algorithm);
        case NID_id_scrypt: return read_scrypt(algorithm);
        default: return fail(unsupported_cipher(name_of(algorithm)));
    }
}

KeyResult<Encryption> read_pbes2(const X509_ALGOR& scheme) {
    const auto pbes2 =
        BRISVANE_TRY(parameters_of<PBE2PARAM, PBE2PARAM_free>(scheme, ASN1_ITEM_rptr(PBE2PARAM)));
    const Cipher cipher = BRISVANE_TRY(find_cipher(name_of(*pbes2->encryption)));
    Kdf kdf = BRISVANE_TRY(read_kdf(*pbes2->keyfunc));
    Bytes iv = octets(pbes2->encryption->parameter);
    // Parameters that are no octet string come back empty from `octets` and are refused here,
    // because an empty `iv` would mean that the IV is to be derived.
    if (iv.size() != cipher.iv_size) return fail(KeyFileError::NotAKey{});
    return Encryption{cipher, std::move(kdf), std::move(iv)};
}

KeyResult<Encryption> read_pkcs12_scheme(const X509_ALGOR& scheme) {
    const auto pbe = BRISVANE_TRY(parameters_of<PBEPARAM, PBEPARAM_free>(scheme, ASN1_ITEM_rptr(PBEPARAM)));
    // With triple DES the derivation has to supply 24 bytes of key and 8 of IV.
    return Encryption{TRIPLE_DES_CBC, {Kdf::Pkcs12{count(pbe->iter)}, octets(pbe->salt)}, {}};
}

KeyResult<Encryption> read_scheme(const X509_ALGOR& scheme) {
    switch (OBJ_obj2nid(scheme.algorithm)) {
        case NID_pbes2: return read_pbes2(scheme);
        case NID_pbe_WithSHA1And3_Key_TripleDES_CBC: return read_pkcs12_scheme(scheme);
        default: return fail(unsupported_cipher(name_of(scheme)));
    }
}

KeyResult<DecodedKey> read_encrypted_pkcs8(ByteView der, const KdfLimits& limits) {
    const std::uint8_t* cursor = der.data();
    const Owned<X509_SIG, X509_SIG_free> info(d2i_X509_SIG(nullptr, &cursor, static_cast<long>(der.size())));
    if (!info) return fail(KeyFileError::NotAKey{});
    const X509_ALGOR* scheme = nullptr;
    const ASN1_OCTET_STRING* data = nullptr;
    // Both pointers are borrowed from `info`, which must live until `octets` has copied the data.
    X509_SIG_get0(info.get(), &scheme, &data);
    Encryption encryption = BRISVANE_TRY(read_scheme(*scheme));
    return seal(Syntax::Pkcs8, std::move(encryption), octets(data), limits);
}

KeyResult<Syntax> syntax_of(std::string_view label) {
    if (label == "RSA PRIVATE KEY") return Syntax::Pkcs1;
    if (label == "EC PRIVATE KEY") return Syntax::Sec1;
    if (label == "PRIVATE KEY") return Syntax::Pkcs8;
    // Recognised only so that the user is told the type instead of hearing that the file is no
    // key.
    if (label == "DSA PRIVATE KEY") return fail(KeyFileError::UnsupportedKeyType{std::string(DSA_TYPE)});
    return fail(KeyFileError::NotAKey{});
}

}  // namespace

KeyResult<DecodedKey> read_pem_key(const ArmoredKey& block, const KdfLimits& limits) {
    // The bound comes first, so that OpenSSL gets no oversized input and the casts of sizes to
    // `long` further on cannot overflow.
    if (block.body.empty() || block.body.size() > MAX_DER_BYTES) return fail(KeyFileError::NotAKey{});
    // Handled before `syntax_of`, which does not know this label and would refuse it.
    if (block.label == "ENCRYPTED PRIVATE KEY") return read_encrypted_pkcs8(block.body, limits);

    const Syntax syntax = BRISVANE_TRY(syntax_of(block.label));
    // An unencrypted key is opened at once. If parsing fails, `adopt_key` receives null and
    // returns `NotAKey`.
    if (!block.dek_info) return BRISVANE_TRY(adopt_key(parse_key(syntax, block.body)));
    Encryption encryption = BRISVANE_TRY(read_dek_info(*block.dek_info));
    return seal(syntax, std::move(encryption), block.body, limits);
}

}  // namespace brisvane::ssh

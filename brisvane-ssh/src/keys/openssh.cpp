// OpenSSH's own container, "openssh-key-v1".

#include <openssl/core_names.h>

#include "keys/containers.hpp"

namespace brisvane::ssh {
namespace {

using namespace std::string_view_literals;

// The `sv` suffix keeps the final zero byte, which belongs to the format, and makes the length 15.
// Converting from a plain literal would stop at the zero.
constexpr std::string_view MAGIC = "openssh-key-v1\0"sv;
constexpr std::string_view NONE = "none";
constexpr std::string_view BCRYPT = "bcrypt";
// The private section is padded even when no cipher needs it.
constexpr std::size_t UNENCRYPTED_BLOCK_SIZE = 8;

struct NamedCipher {
    std::string_view name;
    Cipher cipher;
};

// Also the first entry of `CIPHERS`, so a file written here uses a cipher that the reader knows.
constexpr NamedCipher WRITTEN_CIPHER{"aes256-ctr", AES_256_CTR};
// The reader takes the rounds and the salt from the file, so changing these two affects new files
// alone.
constexpr std::uint32_t WRITTEN_ROUNDS = 24;
constexpr std::size_t WRITTEN_SALT_BYTES = 16;

constexpr std::array<NamedCipher, 10> CIPHERS{{
    WRITTEN_CIPHER,
    {"aes192-ctr", AES_192_CTR},
    {"aes128-ctr", AES_128_CTR},
    {"aes256-cbc", AES_256_CBC},
    {"aes192-cbc", AES_192_CBC},
    {"aes128-cbc", AES_128_CBC},
    {"aes256-gcm@openssh.com", AES_256_GCM},
    {"aes128-gcm@openssh.com", AES_128_GCM},
    {"chacha20-poly1305@openssh.com", CHACHA20_POLY1305},
    {"3des-cbc", TRIPLE_DES_CBC},
}};

// The fields have no names, so the order of the reads is the format. Reads that run past the end
// are noticed by `read_private_section` once the key has been put together.
KeyResult<PrivateKey> read_key_fields(ByteReader& reader) {
    const std::string_view type = reader.string();
    if (type == ED25519_TYPE) {
        reader.blob();
        // The first blob, skipped above, is the public point. This one holds the 32 bytes of the
        // seed and then the point again, 64 in all. Only the seed is used, and the point that
        // follows from it is compared with the stated one later.
        const ByteView seed_and_point = reader.blob();
        if (seed_and_point.size() != 2 * ED25519_BYTES) return fail(KeyFileError::NotAKey{});
        return make_ed25519_key(seed_and_point.first(ED25519_BYTES));
    }
    if (const Curve* curve = curve_of(type)) {
        if (reader.string() != curve->name) return fail(KeyFileError::NotAKey{});
        // Read in a statement of its own because C++ does not fix the order in which function
        // arguments are evaluated.
        const ByteView point = reader.blob();
        return make_ecdsa_key(*curve, point, reader.blob());
    }
    if (type == RSA_TYPE) {
        // Initialisers in braces are evaluated from left to right, so this reads n, e and d in the
        // order of the file.
        RsaNumbers numbers{
            .modulus = reader.blob(), .public_exponent = reader.blob(), .private_exponent = reader.blob()};
        reader.blob();  // The inverse of q, which is computed afresh.
        numbers.p = reader.blob();
        numbers.q = reader.blob();
        return make_rsa_key(numbers);
    }
    return fail(KeyFileError::NotAKey{});
}

// Writes what `read_key_fields` reads, in the same order. On false the writer may already hold
// some of the fields, so the caller must discard the section.
bool write_key_fields(ByteWriter<SecretBytes>& writer, const PrivateKey::Material& material) {
    const EVP_PKEY* key = material.key.get();
    const ByteView blob = material.public_key.blob();
    const std::string_view type = material.public_key.type();
    if (type == ED25519_TYPE) {
        SecretBytes seed_and_point(ED25519_BYTES);
        std::size_t size = ED25519_BYTES;
        if (EVP_PKEY_get_raw_private_key(key, seed_and_point.data(), &size) != 1) return false;
        // The buffer starts with the 32 bytes of the seed, and the writer appends the point, which
        // is the end of the public blob.
        ByteWriter(seed_and_point).bytes(blob.last(ED25519_BYTES));
        // The public blob is the type followed by the point, just the two fields that open an
        // Ed25519 entry.
        writer.bytes(blob).blob(seed_and_point);
        return true;
    }

    const auto write_number = [&](const char* name) {
        const SecretBytes number = key_number(key, name);
        writer.blob(number);
        // Empty means that the key lacks the number or that it is zero, and neither can be saved.
        return !number.empty();
    };
    // For ECDSA the public blob already holds the type, the curve and the point, so only the
    // scalar is added.
    if (type != RSA_TYPE) {
        writer.bytes(blob);
        return write_number(OSSL_PKEY_PARAM_PRIV_KEY);
    }
    writer.string(type);
    // Here n comes before e, unlike in the public blob, so that blob cannot be copied. The
    // predicate does the writing, and `all_of` stops at the first number that is missing.
    return std::ranges::all_of(std::array{OSSL_PKEY_PARAM_RSA_N, OSSL_PKEY_PARAM_RSA_E, OSSL_PKEY_PARAM_RSA_D,
                                          OSSL_PKEY_PARAM_RSA_COEFFICIENT1, OSSL_PKEY_PARAM_RSA_FACTOR1,
                                          OSSL_PKEY_PARAM_RSA_FACTOR2},
                               write_number);
}

/// The private section begins with the same number twice, which shows that it was decrypted.
bool check_numbers_agree(ByteReader& section) {
    // Random data passes this test once in 2^32 tries. A wrong passphrase that does so goes on to
    // the parser of the key fields.
    const std::uint32_t first = section.u32();
    return section.u32() == first;
}

KeyResult<PrivateKey> read_private_section(ByteReader& section, const PublicKey& stated) {
    auto key = require_public_half(read_key_fields(section), stated);
    section.string();  // The comment; padding follows it.
    // Tested after the comment, so that a section cut off anywhere before its padding is refused
    // even if a key was made from it.
    if (!section.ok()) return fail(KeyFileError::NotAKey{});
    return key;
}

// An encrypted key waiting for its passphrase. It owns copies of its data because the views of the
// reader point into the caller's buffer. Opening it changes nothing, so another passphrase can be
// tried after a wrong one.
struct SealedSection {
    PublicKey public_key;
    Cipher cipher;
    Kdf kdf;
    Bytes data;
    Bytes tag;

    KeyResult<PrivateKey> operator()(const Secret& passphrase) const {
        const SecretBytes secret = BRISVANE_TRY(derive(kdf, passphrase, cipher.secret_size()));
        const auto plain = decrypt(cipher, secret, data, tag);
        if (!plain) return fail(KeyFileError::WrongPassphrase{});
        ByteReader section(*plain);
        // Without a tag, decryption can succeed with a wrong key and give noise, which the numbers
        // then reveal.
        if (!check_numbers_agree(section)) return fail(KeyFileError::WrongPassphrase{});
        return read_private_section(section, public_key);
    }
};

KeyResult<Kdf> read_kdf(std::string_view name, ByteView options, const KdfLimits& limits) {
    // Reached only when a cipher is named, and a cipher without a key derivation contradicts
    // itself.
    if (name == NONE) return fail(KeyFileError::NotAKey{});
    if (name != BCRYPT) return fail(unsupported_cipher(name));
    ByteReader reader(options);
    // The salt precedes the rounds in the file but follows them in `Kdf`, so it is read first.
    const ByteView salt = reader.blob();
    Kdf kdf{Kdf::Bcrypt{reader.u32()}, to_bytes(salt)};
    if (!reader.finished()) return fail(KeyFileError::NotAKey{});
    // The limits are applied on reading, so a derivation that costs too much is refused before
    // anyone is asked for a passphrase.
    BRISVANE_TRY(check_kdf(kdf, limits));
    return kdf;
}

std::optional<SecretBytes> private_section(const PrivateKey::Material& material, std::string_view comment,
                                           std::size_t block_size) {
    const auto check_number = random_bytes(sizeof(std::uint32_t));
    if (!check_number) return std::nullopt;
    SecretBytes section;
    ByteWriter writer(section);
    writer.bytes(*check_number).bytes(*check_number);
    if (!write_key_fields(writer, material)) return std::nullopt;
    writer.string(comment);
    // The padding counts 1, 2, 3 and so on. With blocks of 16, a section of 133 bytes gets 1 to 11
    // and ends at 144, and one of 144 gets none.
    for (std::uint8_t padding = 1; section.size() % block_size != 0; ++padding) writer.u8(padding);
    return section;
}

}  // namespace

KeyResult<DecodedKey> read_openssh_key(ByteView body, const KdfLimits& limits) {
    ByteReader reader(body);
    const std::string_view magic = chars_of(reader.bytes(MAGIC.size()));
    const std::string_view cipher_name = reader.string();
    const std::string_view kdf_name = reader.string();
    const ByteView kdf_options = reader.blob();
    const std::uint32_t key_count = reader.u32();
    const ByteView public_blob = reader.blob();
    const ByteView data = reader.blob();
    // The reader is asked once for all the reads above. Files with several keys are refused too.
    if (!reader.ok() || magic != MAGIC || key_count != 1 || data.empty())
        return fail(KeyFileError::NotAKey{});
    PublicKey public_key = BRISVANE_TRY(supported_public_key(public_blob));

    if (cipher_name == NONE) {
        ByteReader section(data);
        if (kdf_name != NONE || !check_numbers_agree(section)) return fail(KeyFileError::NotAKey{});
        return BRISVANE_TRY(read_private_section(section, public_key));
    }

    const auto* named = std::ranges::find(CIPHERS, cipher_name, &NamedCipher::name);
    if (named == CIPHERS.end()) return fail(unsupported_cipher(cipher_name));
    Kdf kdf = BRISVANE_TRY(read_kdf(kdf_name, kdf_options, limits));
    // The tag stands after the length-prefixed data, not inside it. A cipher with a tag size of
    // zero reads nothing here, and any bytes left over make the file invalid.
    const ByteView tag = reader.bytes(named->cipher.tag_size);
    if (!reader.finished() || data.size() % named->cipher.block_size != 0)
        return fail(KeyFileError::NotAKey{});
    return SealedSection{std::move(public_key), named->cipher, std::move(kdf), to_bytes(data), to_bytes(tag)};
}

std::optional<Secret> write_openssh_key(const PrivateKey::Material& material, std::string_view comment,
                                        const std::optional<Secret>& passphrase) {
    const Cipher& cipher = WRITTEN_CIPHER.cipher;
    auto section =
        private_section(material, comment, passphrase ? cipher.block_size : UNENCRYPTED_BLOCK_SIZE);
    if (!section) return std::nullopt;

    Bytes kdf_options;
    if (passphrase) {
        const auto salt = random_bytes(WRITTEN_SALT_BYTES);
        if (!salt) return std::nullopt;
        // In the order that `read_kdf` expects: 4 bytes of length, 16 of salt and 4 of rounds, 24
        // in all.
        ByteWriter(kdf_options).blob(*salt).u32(WRITTEN_ROUNDS);
        const auto secret = derive({Kdf::Bcrypt{WRITTEN_ROUNDS}, *salt}, *passphrase, cipher.secret_size());
        // The encrypted section takes the place of the plain one, so what is written below needs
        // no second case.
        section = secret ? encrypt(cipher, *secret, *section) : std::nullopt;
        if (!section) return std::nullopt;
    }

    SecretBytes body;
    // Nothing follows the section because the cipher written here has no tag. One with a tag would
    // need it appended after the section. Without a passphrase the options are an empty string,
    // not left out.
    ByteWriter(body)
        .bytes(bytes_of(MAGIC))
        .string(passphrase ? WRITTEN_CIPHER.name : NONE)
        .string(passphrase ? BCRYPT : NONE)
        .blob(kdf_options)
        .u32(1)
        .blob(material.public_key.blob())
        .blob(*section);
    return armor(OPENSSH_LABEL, body);
}

}  // namespace brisvane::ssh

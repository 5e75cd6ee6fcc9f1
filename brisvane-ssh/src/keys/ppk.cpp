// PuTTY's key files: "Name: value" lines in a fixed order, two runs of Base64, and a MAC over it all.

#include <fmt/core.h>

#include "brisvane/base/encoding.hpp"
#include "brisvane/base/text.hpp"
#include "keys/containers.hpp"

namespace brisvane::ssh {
namespace {

constexpr std::string_view NOT_ENCRYPTED = "none";
constexpr std::string_view ENCRYPTED = "aes256-cbc";
constexpr Cipher CIPHER = AES_256_CBC;
constexpr std::size_t VERSION_3_MAC_KEY_BYTES = 32;
constexpr std::string_view VERSION_2_MAC_KEY_PREFIX = "putty-private-key-file-mac-key";

/// Takes fields in their order. Like `ByteReader`, it is asked once at the end whether all went well.
class FieldReader {
public:
    // Holds views of the caller's lines, and `text` returns views of them too, so the lines must
    // outlive both.
    explicit FieldReader(std::span<const std::string_view> lines) : lines_(lines) {}

    /// The value is not trimmed, because the MAC covers the spaces of a comment.
    std::string_view text(std::string_view name) {
        const std::string prefix = fmt::format("{}:", name);
        // A missing field leaves its line in place but marks the reader as failed for good.
        if (lines_.empty() || !lines_.front().starts_with(prefix)) return require<std::string_view>({});
        std::string_view value = lines_.front().substr(prefix.size());
        lines_ = lines_.subspan(1);
        // One space belongs to the separator and any more belong to the value: "Comment:  x" gives
        // " x".
        if (value.starts_with(' ')) value.remove_prefix(1);
        if (value.ends_with('\r')) value.remove_suffix(1);
        return value;
    }

    std::uint64_t number(std::string_view name) {
        return require(parse_integer<std::uint64_t>(trim(text(name))));
    }

    Bytes hex(std::string_view name) { return require(hex_decode(trim(text(name)))); }

    /// The field counts the lines of Base64 that follow it.
    SecretBytes base64(std::string_view name) {
        const std::uint64_t count = number(name);
        // Tested before the lines are taken, since `first` must not be given more than there are.
        if (count > lines_.size()) return require<SecretBytes>({});
        const auto encoded = lines_.first(count);
        lines_ = lines_.subspan(count);
        return require(decode_base64_lines(encoded));
    }

    [[nodiscard]] bool ok() const { return ok_; }

private:
    template <class T>
    T require(std::optional<T> value) {
        if (!value) ok_ = false;
        // An empty value lets the caller go on reading without a test after each field. It must
        // ask `ok` before it relies on what it got.
        return std::move(value).value_or(T());
    }

    std::span<const std::string_view> lines_;
    bool ok_ = true;
};

enum class Version { Two, Three };

// Owns everything it holds, so it can wait for the passphrase after the lines are gone. The
// encryption and the comment are kept as written because the MAC covers their text.
struct PpkFile {
    Version version;
    std::string encryption;
    std::string comment;
    PublicKey public_key;
    /// Only in an encrypted file of version 3.
    std::optional<Kdf> kdf;
    SecretBytes private_blob;
    Bytes mac;
};

KeyResult<Kdf> read_argon2(FieldReader& fields, const KdfLimits& limits) {
    const std::string variant(fields.text("Key-Derivation"));
    // Asking `ok` first keeps a missing field from being reported as an unsupported algorithm with
    // an empty name.
    if (fields.ok() && variant != "Argon2id" && variant != "Argon2i" && variant != "Argon2d") {
        return fail(unsupported_cipher(variant));
    }
    // The braces fix the order of evaluation, which has to match the order of the lines: memory,
    // passes, parallelism, salt.
    Kdf kdf{Kdf::Argon2{variant, fields.number("Argon2-Memory"), fields.number("Argon2-Passes"),
                        fields.number("Argon2-Parallelism")},
            fields.hex("Argon2-Salt")};
    if (!fields.ok()) return fail(KeyFileError::NotAKey{});
    BRISVANE_TRY(check_kdf(kdf, limits));
    return kdf;
}

KeyResult<PpkFile> parse(std::span<const std::string_view> lines, const KdfLimits& limits) {
    // Needs at least one line, and the first must be no shorter than the prefix. Whatever does not
    // start with 2 is taken for version 3, and reading the first field then refuses any other
    // number.
    const Version version =
        lines.front().substr(PPK_PREFIX.size()).starts_with('2') ? Version::Two : Version::Three;
    FieldReader fields(lines);
    const std::string_view type =
        fields.text(fmt::format("{}{}", PPK_PREFIX, version == Version::Two ? 2 : 3));
    const std::string_view encryption = fields.text("Encryption");
    const std::string_view comment = fields.text("Comment");
    const SecretBytes public_blob = fields.base64("Public-Lines");
    if (!fields.ok()) return fail(KeyFileError::NotAKey{});
    PublicKey public_key = BRISVANE_TRY(supported_public_key(public_blob));
    // The type is stated twice, in the first line and inside the public blob, and the two must
    // agree.
    if (public_key.type() != type) return fail(KeyFileError::NotAKey{});

    const bool encrypted = encryption != NOT_ENCRYPTED;
    if (encrypted && encryption != ENCRYPTED) return fail(unsupported_cipher(encryption));
    std::optional<Kdf> kdf;
    if (encrypted && version == Version::Three) kdf = BRISVANE_TRY(read_argon2(fields, limits));

    // The private lines come before the MAC in the file, and the braces read them in that order.
    PpkFile file{
        version,        std::string(encryption),        std::string(comment),     std::move(public_key),
        std::move(kdf), fields.base64("Private-Lines"), fields.hex("Private-MAC")};
    // Only an encrypted blob has to fill whole blocks.
    if (!fields.ok() || (encrypted && file.private_blob.size() % CIPHER.block_size != 0)) {
        return fail(KeyFileError::NotAKey{});
    }
    return file;
}

SecretBytes sha1_with_passphrase(std::string_view prefix, const Secret& passphrase) {
    Secret text(prefix);
    text.append(passphrase.expose());
    return hash("SHA1", bytes_of(text.expose()));
}

/// The cipher's key and IV, and after them the key of the MAC.
KeyResult<SecretBytes> derive_secrets(const PpkFile& file, const Secret& passphrase) {
    using namespace std::string_view_literals;
    // Version 3 derives everything in one go: 32 bytes of key, 16 of IV and 32 for the MAC, 80 in
    // all.
    if (file.kdf) return derive(*file.kdf, passphrase, CIPHER.secret_size() + VERSION_3_MAC_KEY_BYTES);

    SecretBytes secrets;
    ByteWriter writer(secrets);
    // Two SHA-1 hashes give 40 bytes, of which the first 32 are kept as the key. The prefixes need
    // the `sv` suffix, or their zero bytes would end them.
    writer.bytes(sha1_with_passphrase("\0\0\0\0"sv, passphrase))
        .bytes(sha1_with_passphrase("\0\0\0\1"sv, passphrase));
    secrets.resize(CIPHER.key_size);
    // Version 2 uses an IV of zeros and a MAC key of 20 bytes, which makes 32 + 16 + 20 = 68 in
    // all.
    writer.bytes(Bytes(CIPHER.iv_size)).bytes(sha1_with_passphrase(VERSION_2_MAC_KEY_PREFIX, passphrase));
    return secrets;
}

// The MAC covers the decrypted private blob together with its padding, so an encrypted file must
// be decrypted before it can be checked. Each part goes in with its length, in this order.
bool mac_is_right(const PpkFile& file, ByteView mac_key, ByteView private_blob) {
    SecretBytes covered;
    ByteWriter(covered)
        .string(file.public_key.type())
        .string(file.encryption)
        .string(file.comment)
        .blob(file.public_key.blob())
        .blob(private_blob);
    return equal_secrets(hmac(file.version == Version::Two ? "SHA1" : "SHA256", mac_key, covered), file.mac);
}

/// The private blob holds only what the public one lacks.
KeyResult<PrivateKey> join_halves(const PublicKey& public_key, ByteView private_blob) {
    ByteReader open(public_key.blob());
    ByteReader secret(private_blob);
    const std::string_view type = open.string();
    if (const Curve* curve = curve_of(type)) {
        // The curve's name is skipped, because the type already determines the curve.
        open.string();
        return make_ecdsa_key(*curve, open.blob(), secret.blob());
    }
    if (type == RSA_TYPE) {
        // The public blob holds the exponent before the modulus, while the initialisers must
        // follow the order of `RsaNumbers`. The inverse that follows q in the private blob is left
        // unread, since `make_rsa_key` computes it.
        const ByteView exponent = open.blob();
        return make_rsa_key({.modulus = open.blob(),
                             .public_exponent = exponent,
                             .private_exponent = secret.blob(),
                             .p = secret.blob(),
                             .q = secret.blob()});
    }
    // Older versions of PuTTY write the seed as a little-endian number, without its last zeros.
    const ByteView stored = secret.blob();
    SecretBytes seed(stored.begin(), stored.end());
    // A seed whose last byte is zero may be stored in 31 bytes and gets that zero back here. One
    // longer than 32 bytes is left as it is, and `make_ed25519_key` refuses it.
    if (seed.size() < ED25519_BYTES) seed.resize(ED25519_BYTES);
    return require_public_half(make_ed25519_key(seed), public_key);
}

KeyResult<PrivateKey> open_unencrypted(const PpkFile& file) {
    const SecretBytes mac_key = file.version == Version::Two
                                    ? sha1_with_passphrase(VERSION_2_MAC_KEY_PREFIX, Secret())
                                    : SecretBytes();
    // No passphrase was involved, so a wrong MAC means a damaged file and not a wrong passphrase.
    if (!mac_is_right(file, mac_key, file.private_blob)) return fail(KeyFileError::NotAKey{});
    return join_halves(file.public_key, file.private_blob);
}

KeyResult<PrivateKey> open_encrypted(const PpkFile& file, const Secret& passphrase) {
    const SecretBytes secrets = BRISVANE_TRY(derive_secrets(file, passphrase));
    const auto private_blob = decrypt(CIPHER, secrets, file.private_blob);
    // The MAC key starts behind the key and the IV, at byte 48. The check comes before the blob is
    // parsed, so noise from a wrong passphrase does not reach `join_halves`.
    if (!private_blob ||
        !mac_is_right(file, ByteView(secrets).subspan(CIPHER.secret_size()), *private_blob)) {
        return fail(KeyFileError::WrongPassphrase{});
    }
    return join_halves(file.public_key, *private_blob);
}

}  // namespace

KeyResult<DecodedKey> read_ppk_key(std::span<const std::string_view> lines, const KdfLimits& limits) {
    PpkFile file = BRISVANE_TRY(parse(lines, limits));
    if (file.encryption == NOT_ENCRYPTED) return BRISVANE_TRY(open_unencrypted(file));
    // The function owns the file and leaves it unchanged, so it can be called again after a wrong
    // passphrase.
    return [file = std::move(file)](const Secret& passphrase) { return open_encrypted(file, passphrase); };
}

}  // namespace brisvane::ssh

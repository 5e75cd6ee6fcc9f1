/*
 * Reads and writes public keys in SSH's binary form, the blob, which is the only thing a key
 * stores. `from_blob` checks the type name first, then has `read_fields` walk the fields of a
 * known type and demands that nothing is left over. Type, fingerprint and text are all computed
 * from the blob on request, so they can't disagree with it.
 */
#include "brisvane/ssh/keys/public_key.hpp"

#include <fmt/core.h>

#include "brisvane/base/encoding.hpp"
#include "brisvane/base/wire.hpp"
#include "brisvane/ssh/digest.hpp"
#include "keys/crypto.hpp"
#include "keys/key_types.hpp"

namespace brisvane::ssh {
namespace {

constexpr std::size_t MAX_TYPE_NAME_BYTES = 64;
constexpr std::string_view SECURITY_KEY_ED25519_TYPE = "sk-ssh-ed25519@openssh.com";
constexpr std::string_view SECURITY_KEY_ECDSA_TYPE = "sk-ecdsa-sha2-nistp256@openssh.com";

bool is_type_name(std::string_view name) {
    return !name.empty() && name.size() <= MAX_TYPE_NAME_BYTES &&
           std::ranges::all_of(name, [](char c) { return c > ' ' && c <= '~'; });
}

// Keys are compared by their blobs, so a number may have only one spelling: a revoked key must not get
// past its line with an extra leading zero.
bool read_positive_numbers(ByteReader& reader, int count) {
    for (; count > 0; --count) {
        const ByteView number = reader.blob();
        // In an `mpint` an empty string is zero and a set top bit means negative, and neither is
        // allowed here.
        if (number.empty() || number[0] >= 0x80) return false;
        // A leading zero is right only where it keeps the top bit from reading as a sign: 00 80
        // passes, 00 7F is refused.
        if (number[0] == 0 && (number.size() == 1 || number[1] < 0x80)) return false;
    }
    return true;
}

bool read_curve_point(ByteReader& reader, const Curve& curve) {
    if (reader.string() != curve.name) return false;
    const ByteView point = reader.blob();
    // One byte for the form, then both coordinates: 65 bytes in all when a coordinate takes 32.
    return point.size() == 1 + 2 * curve.coordinate_bytes && point[0] == UNCOMPRESSED_POINT;
}

bool read_fields(ByteReader& reader, std::string_view type) {
    if (type == ED25519_TYPE) return reader.blob().size() == ED25519_BYTES;
    if (const Curve* curve = curve_of(type)) return read_curve_point(reader, *curve);
    if (type == RSA_TYPE) return read_positive_numbers(reader, 2);
    if (type == DSA_TYPE) return read_positive_numbers(reader, 4);

    // A security key is a plain key followed by the name of its application.
    const bool key_is_sound =
        read_fields(reader, type == SECURITY_KEY_ED25519_TYPE ? ED25519_TYPE : P256.key_type);
    // The name is read only to move past it, so that `from_blob` can tell whether anything
    // follows.
    reader.string();
    return key_is_sound;
}

}  // namespace

bool is_known_key_type(std::string_view type) {
    return is_supported_key_type(type) || type == DSA_TYPE || type == SECURITY_KEY_ED25519_TYPE ||
           type == SECURITY_KEY_ECDSA_TYPE;
}

std::optional<PublicKey> PublicKey::from_blob(ByteView blob) {
    ByteReader reader(blob);
    const std::string_view type = reader.string();
    if (!is_type_name(type)) return std::nullopt;
    // A key of an unknown type is accepted with its fields unread, so a caller that needs a
    // checked key must also ask `is_known_key_type`.
    if (is_known_key_type(type) && !(read_fields(reader, type) && reader.finished())) return std::nullopt;
    return PublicKey(to_bytes(blob));
}

std::string_view PublicKey::type() const {
    // The view points into the key's own bytes, so it must not outlive the key.
    return ByteReader(blob_).string();
}

std::string PublicKey::fingerprint() const {
    // A SHA-256 digest has 32 bytes, which makes 43 Base64 characters once the closing "=" is left
    // off.
    return "SHA256:" + base64_encode(sha256(blob_), Base64Padding::Without);
}

std::string PublicKey::to_text() const {
    return fmt::format("{} {}", type(), base64_encode(blob_));
}

}  // namespace brisvane::ssh

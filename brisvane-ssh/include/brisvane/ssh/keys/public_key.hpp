#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "brisvane/base/bytes.hpp"

namespace brisvane::ssh {

/// A public key in the form in which SSH sends it. Its type need not be one that we can use.
class PublicKey {
public:
    /// Nothing when the bytes are not a well-formed key.
    static std::optional<PublicKey> from_blob(ByteView blob);

    [[nodiscard]] ByteView blob() const { return blob_; }
    /// The key type's name, such as "ssh-ed25519" or "ssh-rsa".
    [[nodiscard]] std::string_view type() const;
    /// "SHA256:" and the unpadded Base64 of the blob's hash.
    [[nodiscard]] std::string fingerprint() const;
    /// The type, a space and the Base64 of the blob, as in `authorized_keys` and `known_hosts`.
    [[nodiscard]] std::string to_text() const;

    bool operator==(const PublicKey&) const = default;

private:
    explicit PublicKey(Bytes blob) : blob_(std::move(blob)) {}

    Bytes blob_;
};

}  // namespace brisvane::ssh

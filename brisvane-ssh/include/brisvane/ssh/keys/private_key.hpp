#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "brisvane/ssh/keys/public_key.hpp"

namespace brisvane::ssh {

/// A decrypted Ed25519, ECDSA or RSA key. Copies share it; the last one wipes it.
class PrivateKey {
public:
    struct Material;
    explicit PrivateKey(std::shared_ptr<const Material> material) : material_(std::move(material)) {}

    [[nodiscard]] const PublicKey& public_key() const;
    /// Opaque outside this library.
    [[nodiscard]] const Material& material() const { return *material_; }

    /// The SSH signature of `data` (the algorithm's name, then the signature, each as a string), just
    /// as an agent would give it. `algorithm` is the key's type, or "rsa-sha2-256" or "rsa-sha2-512".
    [[nodiscard]] std::optional<Bytes> sign(std::string_view algorithm, ByteView data) const;

private:
    std::shared_ptr<const Material> material_;
};

}  // namespace brisvane::ssh

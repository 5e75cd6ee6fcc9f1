#pragma once

#include "brisvane/ssh/keys/private_key.hpp"

namespace brisvane::ssh {

/// Whether the public half accepts what the private half signs. Most containers have no checksum, and
/// without this a damaged key would look like one that the server rejects.
bool verifies_own_signature(const PrivateKey::Material& material);

}  // namespace brisvane::ssh

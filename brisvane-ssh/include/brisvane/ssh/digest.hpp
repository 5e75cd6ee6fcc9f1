/*
 * Declares SHA-256 over a view of bytes, returning the digest.
 */
#pragma once

#include "brisvane/base/bytes.hpp"

namespace brisvane::ssh {

Bytes sha256(ByteView data);

}  // namespace brisvane::ssh

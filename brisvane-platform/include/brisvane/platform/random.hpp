#pragma once

#include "brisvane/base/bytes.hpp"
#include "brisvane/base/io_error.hpp"

namespace brisvane::platform {

/// Fills the buffer from the system's cryptographic random source.
IoResult<void> fill_random(MutableByteView buffer);

}  // namespace brisvane::platform

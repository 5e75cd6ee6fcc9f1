#pragma once

#include "brisvane/base/async/task.hpp"
#include "brisvane/session/shared.hpp"

namespace brisvane::session {

/// Decodes the pictures that the terminal has received and still shows, without holding its lock meanwhile.
/// Tells whether there were any.
Task<bool> decode_pending_images(SessionShared& terminal);

}  // namespace brisvane::session

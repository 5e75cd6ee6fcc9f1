#pragma once

#include "brisvane/base/async/task.hpp"
#include "brisvane/session/shared.hpp"

namespace brisvane::session {

/// Decodes the pictures that the terminal has received, as far as it still shows them, without holding its
/// lock meanwhile.
Task<> decode_images(SessionShared& terminal, std::vector<term::ImageRequest> requests);

}  // namespace brisvane::session

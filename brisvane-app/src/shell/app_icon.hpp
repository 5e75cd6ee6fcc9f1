#pragma once

#include "brisvane/base/bytes.hpp"
#include "brisvane/ui/window.hpp"

namespace brisvane::app {

/// The icon of the program's windows, decoded on the first call and kept for the rest of the run.
const ui::Picture& app_icon();

/// A window icon from a 64 x 64 picture, or an empty one, which the windows then carry, when the picture
/// cannot be read.
ui::Picture decode_app_icon(ByteView picture);

}  // namespace brisvane::app

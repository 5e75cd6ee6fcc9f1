#pragma once

namespace brisvane::platform {

/// Whether Shift is held at this moment, whichever program has the keyboard. Only Windows can tell;
/// elsewhere it is false.
bool is_shift_key_down();

}  // namespace brisvane::platform

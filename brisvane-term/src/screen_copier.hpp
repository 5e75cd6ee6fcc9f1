#pragma once

#include "brisvane/term/screen_copy.hpp"
#include "emulator.hpp"

namespace brisvane::term {

/// Replaces `copy` with what is in view. The cost depends on the size of the screen alone.
void copy_visible_rows(const Emulator& emulator, ScreenCopy& copy);

}  // namespace brisvane::term

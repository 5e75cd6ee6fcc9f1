/*
 * Answers that Shift is up, whatever the keyboard is doing.
 */
#include "brisvane/platform/keyboard.hpp"

namespace brisvane::platform {

bool is_shift_key_down() {
    return false;
}

}  // namespace brisvane::platform

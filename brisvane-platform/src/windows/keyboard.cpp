/*
 * Asks Windows whether a Shift key is held at this moment.
 */
#include "brisvane/platform/keyboard.hpp"

#include <windows.h>

namespace brisvane::platform {

bool is_shift_key_down() {
    return GetAsyncKeyState(VK_SHIFT) < 0;
}

}  // namespace brisvane::platform

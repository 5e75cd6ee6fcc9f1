#include "windows/console_keys.hpp"

#include <utility>

#include "brisvane/base/utf8.hpp"

namespace brisvane::platform {
namespace {

bool types_a_character(const KEY_EVENT_RECORD& key) {
    // What is composed with Alt and the numeric keypad arrives when Alt is released.
    if (key.bKeyDown == 0 && key.wVirtualKeyCode != VK_MENU) return false;
    // A real key without a character, such as Shift, has a scan code; a typed NUL has none.
    return key.uChar.UnicodeChar != 0 || key.wVirtualScanCode == 0;
}

}  // namespace

std::u32string KeyDecoder::decode(const KEY_EVENT_RECORD& key) {
    if (!types_a_character(key)) return {};

    const char32_t unit = key.uChar.UnicodeChar;
    const char32_t high = std::exchange(high_surrogate_, 0);
    if (IS_LOW_SURROGATE(unit)) {
        return {high == 0 ? REPLACEMENT_CHARACTER
                          : static_cast<char32_t>(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00))};
    }

    std::u32string characters(high == 0 ? 0 : 1, REPLACEMENT_CHARACTER);
    if (IS_HIGH_SURROGATE(unit)) {
        high_surrogate_ = unit;
    } else {
        characters += unit;
    }
    return characters;
}

}  // namespace brisvane::platform

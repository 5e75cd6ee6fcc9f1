#pragma once

#include <windows.h>

#include <string>

namespace brisvane::platform {

/// Turns the console's key events, each with one UTF-16 unit, into characters.
class KeyDecoder {
public:
    /// The characters that the event completes: none, one, or U+FFFD for a lone surrogate and then one.
    std::u32string decode(const KEY_EVENT_RECORD& key);

private:
    char32_t high_surrogate_ = 0;
};

}  // namespace brisvane::platform

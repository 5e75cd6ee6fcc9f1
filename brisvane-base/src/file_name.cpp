/*
 * Recognises file names that Windows reserves for devices, whatever their case or extension.
 */
#include "brisvane/base/file_name.hpp"

#include <algorithm>

#include "brisvane/base/text.hpp"

namespace brisvane {

bool is_device_name(std::string_view name) {
    constexpr std::string_view DEVICES[] = {"con", "prn", "aux", "nul", "conin$", "conout$"};
    constexpr std::string_view NUMBERS[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "¹", "²", "³"};

    name = name.substr(0, name.find('.'));
    // Spaces before the dot don't count: "NUL .txt" gives "nul". For a name of spaces alone, npos
    // + 1 wraps to 0 and the stem is empty.
    const std::string stem = to_ascii_lower(name.substr(0, name.find_last_not_of(' ') + 1));
    const bool is_port = stem.starts_with("com") || stem.starts_with("lpt");
    // A port needs exactly one listed number, so "com" and "com10" are ordinary names.
    return is_port ? std::ranges::count(NUMBERS, stem.substr(3)) > 0 : std::ranges::count(DEVICES, stem) > 0;
}

}  // namespace brisvane

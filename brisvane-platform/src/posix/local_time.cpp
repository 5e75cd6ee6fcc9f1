/*
 * Splits a moment into calendar fields in the system's time zone, or gives a default `LocalTime`
 * when the system cannot convert it.
 */
#include "brisvane/platform/local_time.hpp"

#include <ctime>

namespace brisvane::platform {

LocalTime local_time(std::chrono::system_clock::time_point moment) {
    // Rounding down keeps the milliseconds positive before 1970: -1.5 s becomes -2 s and 500 ms.
    const auto whole = std::chrono::floor<std::chrono::seconds>(moment);
    const std::time_t seconds = whole.time_since_epoch().count();
    std::tm parts{};
    if (::localtime_r(&seconds, &parts) == nullptr) return {};
    const auto millisecond = static_cast<int>((moment - whole) / std::chrono::milliseconds(1));
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
            parts.tm_min,         parts.tm_sec,     millisecond};
}

}  // namespace brisvane::platform

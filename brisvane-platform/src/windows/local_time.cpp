/*
 * Turns a point in time into calendar fields in the system's current time zone, by way of a UTC
 * `FILETIME`; a failed conversion yields a value-initialised `LocalTime`.
 */
#include "brisvane/platform/local_time.hpp"

#include <windows.h>

#include <cstdint>

namespace brisvane::platform {

LocalTime local_time(std::chrono::system_clock::time_point moment) {
    // Windows counts tenths of a microsecond from 1601.
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    constexpr std::chrono::seconds FROM_1601_TO_1970{11'644'473'600};
    // Rounding down keeps moments before 1970 in the right tick, where truncation would move them
    // forward. The sum stays in ticks, so 1970 itself becomes 116444736000000000.
    const auto ticks = (std::chrono::floor<Ticks>(moment.time_since_epoch()) + FROM_1601_TO_1970).count();
    const FILETIME file_time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};

    SYSTEMTIME universal{};
    SYSTEMTIME local{};
    if (::FileTimeToSystemTime(&file_time, &universal) == 0 ||
        ::SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local) == 0) {
        return {};
    }
    return {local.wYear,   local.wMonth,  local.wDay,         local.wHour,
            local.wMinute, local.wSecond, local.wMilliseconds};
}

}  // namespace brisvane::platform

#pragma once

#include <chrono>

namespace brisvane::platform {

/// A moment as the user's calendar and clock show it. Months and days count from 1.
struct LocalTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    bool operator==(const LocalTime&) const = default;
};

/// The moment in the computer's time zone; the start of 1970 when the system cannot express it.
LocalTime local_time(std::chrono::system_clock::time_point moment = std::chrono::system_clock::now());

}  // namespace brisvane::platform

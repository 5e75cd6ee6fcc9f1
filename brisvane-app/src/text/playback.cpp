/*
 * Formats playback speed, position and damage notices; the clock format is shared by both
 * languages.
 */
#include "text/playback.hpp"

namespace brisvane::app::text {

std::string speed_label(double speed) {
    return localized("{}x", "{} 倍", speed);
}

std::string playback_position_label(std::chrono::microseconds position, std::chrono::microseconds length) {
    const auto clock_time = [](std::chrono::microseconds time) {
        // Rounding down keeps the clock from running ahead: 59.9 seconds show as "0:59". From 3600
        // seconds on, hours are added and minutes get two digits, so 3725 seconds show as
        // "1:02:05".
        const auto seconds = std::chrono::floor<std::chrono::seconds>(time).count();
        if (seconds < 3600) return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
        return fmt::format("{}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
    };
    return fmt::format("{} / {}", clock_time(position), clock_time(length));
}

std::string damaged_recording_text(std::string_view damage) {
    return localized("The recording is damaged; it plays up to the damage. {}",
                     "記録が壊れています。壊れた箇所の手前まで再生します。{}", damage);
}

}  // namespace brisvane::app::text

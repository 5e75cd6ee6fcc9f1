#pragma once

// The controls of a recording that is played.

#include <chrono>

#include "text/common.hpp"

namespace brisvane::app::text {

inline constexpr Text PLAY{"Play", "再生"};
inline constexpr Text PAUSE{"Pause", "一時停止"};
inline constexpr Text PLAY_AGAIN{"Play again", "もう一度再生"};
inline constexpr Text PLAYBACK_POSITION{"Position", "再生位置"};
inline constexpr Text PLAYBACK_SPEED{"Speed", "速度"};
inline constexpr Text SHORTEN_PAUSES{"Shorten pauses to (s)", "待ち時間の上限（秒）"};
std::string speed_label(double speed);
/// Such as "0:59 / 1:00:00". Fractions of a second are dropped.
std::string playback_position_label(std::chrono::microseconds position, std::chrono::microseconds length);
std::string damaged_recording_text(std::string_view damage);

}  // namespace brisvane::app::text

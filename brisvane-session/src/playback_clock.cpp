#include "playback_clock.hpp"

#include <algorithm>
#include <cmath>

namespace brisvane::session {

PlaybackClock::PlaybackClock(std::shared_ptr<const record::TtyrecRecording> recording)
    : recording_(std::move(recording)), schedule_(record::playback_schedule(*recording_, idle_limit_)) {}

void PlaybackClock::advance(std::chrono::nanoseconds elapsed) {
    if (!paused_) seek(position_ + duration_cast<PlayTime>(elapsed * speed_));
}

std::optional<PlayTime> PlaybackClock::until_next_frame() const {
    if (paused_ || is_finished()) return std::nullopt;
    return std::chrono::ceil<PlayTime>((schedule_[frames_due_] - position_) / speed_);
}

void PlaybackClock::set_speed(double speed) {
    if (std::isfinite(speed)) speed_ = std::clamp(speed, MIN_PLAYBACK_SPEED, MAX_PLAYBACK_SPEED);
}

void PlaybackClock::set_idle_limit(std::optional<PlayTime> limit) {
    if (limit <= PlayTime()) limit.reset();
    if (limit == idle_limit_) return;
    const PlayTime into_pause = position_ - time_of_last_frame();
    idle_limit_ = limit;
    schedule_ = record::playback_schedule(*recording_, limit);
    position_ =
        std::min(time_of_last_frame() + into_pause, is_finished() ? length() : schedule_[frames_due_]);
}

void PlaybackClock::seek(PlayTime position) {
    position_ = std::clamp(position, PlayTime(), length());
    frames_due_ = std::ranges::upper_bound(schedule_, position_) - schedule_.begin();
}

PlaybackStatus PlaybackClock::status(std::string title) const {
    return {std::move(title), position_, length(), idle_limit_, speed_, paused_, is_finished()};
}

}  // namespace brisvane::session

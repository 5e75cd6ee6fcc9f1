#pragma once

#include <vector>

#include "brisvane/session/playback.hpp"

namespace brisvane::session {

/// Where a playback stands and which frames are due. It reads no clock and feeds no terminal.
class PlaybackClock {
public:
    explicit PlaybackClock(std::shared_ptr<const record::TtyrecRecording> recording);

    /// Lets real time pass.
    void advance(std::chrono::nanoseconds elapsed);
    /// The real time until the next frame; nothing while paused or finished.
    [[nodiscard]] std::optional<PlayTime> until_next_frame() const;
    /// How many frames, from the first, belong on the screen.
    [[nodiscard]] std::size_t frames_due() const { return frames_due_; }

    void set_paused(bool paused) { paused_ = paused; }
    void set_speed(double speed);
    /// The same frames stay due, and the time spent in the current pause counts up to its new length.
    void set_idle_limit(std::optional<PlayTime> limit);
    void seek(PlayTime position);

    [[nodiscard]] PlaybackStatus status(std::string title) const;

private:
    [[nodiscard]] PlayTime length() const { return schedule_.empty() ? PlayTime() : schedule_.back(); }
    [[nodiscard]] bool is_finished() const { return frames_due_ == schedule_.size(); }
    [[nodiscard]] PlayTime time_of_last_frame() const {
        return frames_due_ == 0 ? PlayTime() : schedule_[frames_due_ - 1];
    }

    std::shared_ptr<const record::TtyrecRecording> recording_;
    std::optional<PlayTime> idle_limit_;
    std::vector<PlayTime> schedule_;
    PlayTime position_{};
    std::size_t frames_due_ = 0;
    double speed_ = 1;
    bool paused_ = false;
};

}  // namespace brisvane::session

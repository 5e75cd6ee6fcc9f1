#pragma once

#include <optional>
#include <vector>

#include "brisvane/session/playback.hpp"
#include "brisvane/ui/ui.hpp"

namespace brisvane::app {

/// The row of controls of a playback.
class PlaybackControls {
public:
    /// Gives what the user asked for, in order. Where one row is too narrow it takes two.
    std::vector<session::PlaybackCommand> show(ui::Ui& ui, const session::PlaybackStatus& status);

    [[nodiscard]] bool is_dragging() const { return dragged_position_.has_value(); }

private:
    void show_play_button(ui::Ui& ui, const session::PlaybackStatus& status);
    void show_position(ui::Ui& ui, const session::PlaybackStatus& status);
    void show_speed(ui::Ui& ui, const session::PlaybackStatus& status);
    void show_pause_limit(ui::Ui& ui, const session::PlaybackStatus& status);

    /// Seeking may replay the whole recording, so it waits until the handle is let go.
    std::optional<session::PlayTime> dragged_position_;
    double pause_limit_seconds_ = 2;
    std::vector<session::PlaybackCommand> commands_;
};

}  // namespace brisvane::app

#pragma once

#include <chrono>
#include <memory>
#include <variant>

#include "brisvane/base/async/channel.hpp"
#include "brisvane/record/recording.hpp"
#include "brisvane/session/command.hpp"
#include "brisvane/session/shared.hpp"

namespace brisvane {
class Runtime;
}

namespace brisvane::session {

/// Time within a playback.
using PlayTime = std::chrono::microseconds;

inline constexpr double MIN_PLAYBACK_SPEED = 0.125;
inline constexpr double MAX_PLAYBACK_SPEED = 64;

namespace command {

struct SetPaused {
    bool paused = false;
};
/// Clamped to the speeds above.
struct SetSpeed {
    double speed = 1;
};
/// Longer pauses are cut to this. Zero, like nothing, leaves them whole.
struct SetIdleLimit {
    std::optional<PlayTime> limit;
};
struct Seek {
    PlayTime position{};
};

}  // namespace command

using PlaybackCommand = std::variant<command::SetPaused, command::SetSpeed, command::SetIdleLimit,
                                     command::Seek, command::ApplySettings>;

struct PlaybackStatus {
    /// The last title that the recording set.
    std::string title;
    /// As of the last record or command: it stands still in a pause of the recording.
    PlayTime position{};
    PlayTime length{};
    std::optional<PlayTime> idle_limit;
    double speed = 1;
    bool paused = false;
    bool finished = false;

    bool operator==(const PlaybackStatus&) const = default;
};

/// The user interface's side of a playback. Dropping it ends the playback.
struct PlaybackHandle {
    Sender<PlaybackCommand> commands;
    std::shared_ptr<SessionShared> terminal;
    std::shared_ptr<const Guarded<PlaybackStatus>> status;
    std::shared_ptr<const record::TtyrecRecording> recording;
    /// The size that the recording starts with, or else that of the options.
    term::GridSize initial_size;

    void send(PlaybackCommand command) const { commands.try_send(std::move(command)); }
};

/// Starts to play at once, in a terminal that never writes to the clipboard.
PlaybackHandle start_playback(Runtime& runtime, std::shared_ptr<const record::TtyrecRecording> recording,
                              term::TerminalOptions options, RepaintCallback repaint);

}  // namespace brisvane::session

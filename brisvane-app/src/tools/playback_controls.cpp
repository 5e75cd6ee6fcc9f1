#include "tools/playback_controls.hpp"

#include <algorithm>
#include <utility>

#include "brisvane/ui/widgets.hpp"
#include "text/playback.hpp"

namespace brisvane::app {
namespace {

namespace command = session::command;
using session::PlaybackStatus;
using session::PlayTime;
using Seconds = std::chrono::duration<double>;

constexpr double SPEEDS[] = {0.25, 0.5, 1, 1.5, 2, 4, 8, 16};
constexpr float MIN_ONE_ROW_WIDTH = 780;
/// Enough for each of its texts, so that the slider does not move.
constexpr float PLAY_BUTTON_WIDTH = 128;
constexpr float SPEED_WIDTH = 84;
constexpr ui::NumberOptions PAUSE_LIMIT{.min = 0.1, .max = 600, .decimals = 1, .speed = 0.1, .width = 60};
/// The slider's step, in which the value is given with one decimal.
using Tenths = std::chrono::duration<std::int64_t, std::deci>;

PlayTime play_time(double seconds) {
    return std::chrono::round<PlayTime>(Seconds(seconds));
}

/// It takes the room of its widest text, or the slider would change its length under the pointer.
void show_time(ui::Ui& ui, PlayTime position, PlayTime length) {
    std::string widest = text::playback_position_label(length, length);
    std::ranges::replace_if(widest, [](char letter) { return letter >= '1' && letter <= '9'; }, '0');
    const ui::Rect room =
        ui.allocate({ui.painter().line_width(widest) + ui::theme::GAP, ui::theme::CONTROL_HEIGHT});
    const std::string time = text::playback_position_label(position, length);
    ui.interact(room, {.role = ui::Role::Label, .label = time});
    ui.painter().text_in(room, time, {}, ui::Align::End);
}

}  // namespace

std::vector<session::PlaybackCommand> PlaybackControls::show(ui::Ui& ui, const PlaybackStatus& status) {
    const auto play_and_position = [&] {
        show_play_button(ui, status);
        show_position(ui, status);
    };
    const auto time = [&] { show_time(ui, dragged_position_.value_or(status.position), status.length); };
    const auto pace = [&] {
        show_speed(ui, status);
        separator(ui);
        show_pause_limit(ui, status);
    };
    if (ui.available().width() < MIN_ONE_ROW_WIDTH) {
        split_row(ui, play_and_position, time);
        row(ui, {.wrap = true}, pace);
    } else {
        split_row(ui, play_and_position, [&] {
            time();
            separator(ui);
            pace();
        });
    }
    return std::exchange(commands_, {});
}

void PlaybackControls::show_play_button(ui::Ui& ui, const PlaybackStatus& status) {
    const bool playing = !status.finished && !status.paused;
    const text::Text caption = playing ? text::PAUSE : status.finished ? text::PLAY_AGAIN : text::PLAY;
    const ui::ButtonOptions options{.icon = playing ? ui::Icon::Pause : ui::Icon::Play,
                                    .min_width = PLAY_BUTTON_WIDTH,
                                    .id = ui.make_id("play")};
    if (!button(ui, caption, options)) return;
    if (status.finished) commands_.emplace_back(command::Seek{});
    commands_.emplace_back(command::SetPaused{playing});
}

void PlaybackControls::show_position(ui::Ui& ui, const PlaybackStatus& status) {
    // Rounded up, so that the end of the slider reaches the last record.
    const Seconds end = std::max(std::chrono::ceil<Tenths>(status.length), Tenths(1));
    double seconds = Seconds(dragged_position_.value_or(status.position)).count();
    const ui::Response handle = slider(ui, seconds,
                                       {.max = end.count(),
                                        .decimals = 1,
                                        .label = text::PLAYBACK_POSITION,
                                        .width = ui::FILL,
                                        .show_value = false});
    tooltip(ui, handle, text::PLAYBACK_POSITION);

    const PlayTime position = std::min(play_time(seconds), status.length);
    dragged_position_ = handle.held ? std::optional(position) : std::nullopt;
    if (!handle.held && (handle.drag_stopped || handle.changed))
        commands_.emplace_back(command::Seek{position});
}

void PlaybackControls::show_speed(ui::Ui& ui, const PlaybackStatus& status) {
    label(ui, text::PLAYBACK_SPEED);
    id_scope(ui, "brisvane-playback-speed", [&] {
        combo(ui, text::speed_label(status.speed), {.width = SPEED_WIDTH}, [&] {
            for (const double speed : SPEEDS) {
                if (menu_item(ui, text::speed_label(speed), {.checked = speed == status.speed}))
                    commands_.emplace_back(command::SetSpeed{speed});
            }
        });
    });
}

void PlaybackControls::show_pause_limit(ui::Ui& ui, const PlaybackStatus& status) {
    bool limited = status.idle_limit.has_value();
    bool changed = checkbox(ui, text::SHORTEN_PAUSES, limited).changed;
    ui::NumberOptions options = PAUSE_LIMIT;
    options.label = text::SHORTEN_PAUSES;
    enabled_if(ui, limited, [&] { changed |= number_field(ui, pause_limit_seconds_, options).changed; });
    if (!changed) return;
    commands_.emplace_back(
        command::SetIdleLimit{limited ? std::optional(play_time(pause_limit_seconds_)) : std::nullopt});
}

}  // namespace brisvane::app

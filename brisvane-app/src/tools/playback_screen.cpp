#include "tools/playback_screen.hpp"

#include <utility>

#include "brisvane/ui/widgets.hpp"
#include "session/notice_corner.hpp"
#include "session/transfer_card.hpp"
#include "text/errors.hpp"
#include "text/playback.hpp"

namespace brisvane::app {
namespace {

constexpr std::chrono::milliseconds REPAINT_INTERVAL{250};

}  // namespace

void PlaybackScreen::show(ui::Ui& ui, const session::PlaybackHandle& playback, const TerminalFonts& fonts) {
    const ui::Rect area = ui.available();
    // A playback takes no input, and keeps the size that was recorded.
    std::ignore = view_.show(ui, *playback.terminal, fonts);
    show_control_bar(ui, playback, area);
    if (const auto& damage = playback.recording->damage; damage && !notice_closed_)
        show_damage_notice(ui, *damage, area);
}

void PlaybackScreen::show_control_bar(ui::Ui& ui, const session::PlaybackHandle& playback, ui::Rect area) {
    const session::PlaybackStatus status = *playback.status->lock();
    if (!status.paused && !status.finished) ui.window().repaint_after(REPAINT_INTERVAL);

    const std::optional<ui::Point> pointer = ui.input().pointer();
    const bool in_use = (pointer && bar_.contains(*pointer)) || controls_.is_dragging() || ui.popup_open();
    const IdleFade::Frame fade = fade_.update(ui.now(), ui.input().had_activity(), in_use);
    if (fade.changes_in) ui.window().repaint_after(*fade.changes_in);
    bar_ = {};
    if (fade.opacity == 0) return;

    const ui::FloatingOptions bottom{
        .within = area, .vertical = ui::Align::End, .width = ui::FILL, .opacity = fade.opacity};
    bar_ = floating(ui, "brisvane-playback-controls", bottom, [&] {
        for (session::PlaybackCommand& command : controls_.show(ui, status))
            playback.send(std::move(command));
    });
}

void PlaybackScreen::show_damage_notice(ui::Ui& ui, const record::RecordingDamage& damage, ui::Rect area) {
    notice_corner(ui, area, [&] {
        card(ui, [&] {
            notice_closed_ = notice_heading(
                ui, [&] { warning_label(ui, text::damaged_recording_text(text::error_text(damage))); });
        });
    });
}

}  // namespace brisvane::app

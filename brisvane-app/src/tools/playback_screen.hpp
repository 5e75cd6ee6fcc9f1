#pragma once

#include "brisvane/session/playback.hpp"
#include "session/terminal_view.hpp"
#include "tools/idle_fade.hpp"
#include "tools/playback_controls.hpp"

namespace brisvane::app {

/// What a tab shows while it plays a recording: the terminal, with the controls floating over it.
class PlaybackScreen {
public:
    /// One frame, in `ui.available()`.
    void show(ui::Ui& ui, const session::PlaybackHandle& playback, const TerminalFonts& fonts);

private:
    void show_control_bar(ui::Ui& ui, const session::PlaybackHandle& playback, ui::Rect area);
    void show_damage_notice(ui::Ui& ui, const record::RecordingDamage& damage, ui::Rect area);

    TerminalView view_{TerminalUse::Playback};
    PlaybackControls controls_;
    IdleFade fade_;
    /// Empty while the bar is hidden.
    ui::Rect bar_;
    bool notice_closed_ = false;
};

}  // namespace brisvane::app

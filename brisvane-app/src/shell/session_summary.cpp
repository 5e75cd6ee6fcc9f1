#include "shell/session_summary.hpp"

#include "shell/tab.hpp"

namespace brisvane::app {

namespace {

ConnectionWeakness weakness_of(const SessionScreen& screen) {
    if (screen.state != ScreenState::Connected) return ConnectionWeakness::None;
    const auto& details = screen.connection.value().details;
    if (!details) return ConnectionWeakness::NotEncrypted;
    return ssh::is_post_quantum(details->key_exchange) ? ConnectionWeakness::None
                                                       : ConnectionWeakness::NotPostQuantum;
}

}  // namespace

SessionSummary summarize(const SessionTab& session) {
    const SessionScreen& screen = session.screen;
    return {
        .ended = screen.state == ScreenState::Ended,
        .telnet = screen.telnet,
        .weakness = weakness_of(screen),
        .attention = screen.dialogs.wants_attention(),
        .dialog_open = screen.dialogs.any_open(),
        .transfers_shown = screen.transfer_notices.any_shown(),
        .log_path = screen.log_path,
        .recording_path = screen.recording_path,
    };
}

std::optional<SessionSummary> summarize(const TabState* tab) {
    const auto* session = tab ? std::get_if<SessionTab>(&tab->content) : nullptr;
    return session ? std::optional(summarize(*session)) : std::nullopt;
}

}  // namespace brisvane::app

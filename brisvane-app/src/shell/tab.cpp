#include "shell/tab.hpp"

#include "brisvane/base/match.hpp"
#include "text/launcher.hpp"
#include "text/session.hpp"

namespace brisvane::app {

namespace {

std::string title_or(std::string title, std::string fallback) {
    return title.empty() ? std::move(fallback) : std::move(title);
}

}  // namespace

std::string tab_title(const TabState& tab) {
    if (tab.name) return *tab.name;
    return match(
        tab.content, [](const ConnectionsTab&) { return text::CONNECTIONS_TITLE.str(); },
        [](const SessionTab& session) {
            return title_or(session.screen.title, text::session_label(session.label));
        },
        [](const PlaybackTab& playback) {
            return title_or(playback.handle.status->lock()->title, display_path(playback.file.filename()));
        },
        [](const RestoredTab& restored) { return restored.label; });
}

const session::SessionTarget* tab_target(const TabState& tab) {
    if (const auto* session = std::get_if<SessionTab>(&tab.content)) return &session->target;
    if (const auto* restored = std::get_if<RestoredTab>(&tab.content)) return &restored->target;
    return nullptr;
}

session::SessionShared* tab_terminal(const TabState& tab) {
    if (const auto* session = std::get_if<SessionTab>(&tab.content))
        return session->screen.handle.terminal.get();
    if (const auto* playback = std::get_if<PlaybackTab>(&tab.content)) return playback->handle.terminal.get();
    return nullptr;
}

std::optional<term::GridSize> terminal_size(const TabState& tab) {
    session::SessionShared* terminal = tab_terminal(tab);
    return terminal ? std::optional(terminal->lock()->size()) : std::nullopt;
}

}  // namespace brisvane::app

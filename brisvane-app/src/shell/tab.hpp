#pragma once

#include <optional>
#include <string>
#include <variant>

#include "brisvane/base/path.hpp"
#include "brisvane/session/playback.hpp"
#include "brisvane/session/session.hpp"
#include "brisvane/session/target.hpp"
#include "launcher/launcher_state.hpp"
#include "session/session_screen.hpp"
#include "shell/repaint_target.hpp"
#include "tools/playback_screen.hpp"

// What a tab holds. Each kind keeps the state of its screen here, and is drawn by its overload of
// `show_content` in tab_content.cpp.
namespace brisvane::app {

/// The connections screen.
struct ConnectionsTab {
    LauncherState screen;
};

struct SessionTab {
    /// Names the tab until the terminal has a title, in the language of the moment.
    session::SessionLabel label;
    /// What to open again for a reconnect, a duplicate or the next run.
    session::SessionTarget target;
    RepaintTarget repaint;
    SessionScreen screen;
};

struct PlaybackTab {
    Path file;
    RepaintTarget repaint;
    session::PlaybackHandle handle;
    PlaybackScreen screen = {};
};

/// A session of the last run, which connects only when the user asks.
struct RestoredTab {
    std::string label;
    session::SessionTarget target;
};

using TabContent = std::variant<ConnectionsTab, SessionTab, PlaybackTab, RestoredTab>;

/// By default a new connections tab.
struct TabState {
    /// The name that the user gave the tab.
    std::optional<std::string> name;
    TabContent content;
};

/// The user's name for the tab, or else what its content is called.
std::string tab_title(const TabState& tab);

/// What a session or restored tab connects to; null for the others.
const session::SessionTarget* tab_target(const TabState& tab);

/// The terminal of a session or playback; null for the others.
session::SessionShared* tab_terminal(const TabState& tab);

/// The columns and rows that this terminal has now.
std::optional<term::GridSize> terminal_size(const TabState& tab);

}  // namespace brisvane::app

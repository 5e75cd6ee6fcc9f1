#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/ids.hpp"
#include "shell/session_summary.hpp"

namespace brisvane::app {

class Workspace;
struct WindowState;

struct TabStripEntry {
    TabId id{};
    std::string title;
    bool active = false;
    std::optional<SessionSummary> session = {};
    bool playback = false;
};

struct WindowListEntry {
    WindowId id = 0;
    /// Its number and the title of its active tab.
    std::string label;
    bool current = false;
};

/// What a window's menus and tab strip are drawn from, as of one moment.
struct WindowModel {
    std::vector<TabStripEntry> tabs;
    /// All of them, the window itself included.
    std::vector<WindowListEntry> windows;

    /// Null in a window without tabs.
    [[nodiscard]] const TabStripEntry* active_tab() const;
};

WindowModel make_window_model(Workspace& workspace, const WindowState& window);

/// The title with the marks of its session.
std::string decorated_title(const TabStripEntry& tab);

}  // namespace brisvane::app

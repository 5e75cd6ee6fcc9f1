/*
 * Copies the tabs of one window and the list of all windows into a plain model for drawing. Later
 * changes to the workspace do not show in it, so it is made anew for each use.
 */
#include "shell/window_model.hpp"

#include <algorithm>

#include "shell/workspace.hpp"
#include "text/menus.hpp"
#include "text/shell.hpp"

namespace brisvane::app {

const TabStripEntry* WindowModel::active_tab() const {
    const auto found = std::ranges::find_if(tabs, &TabStripEntry::active);
    return found == tabs.end() ? nullptr : &*found;
}

WindowModel make_window_model(Workspace& workspace, const WindowState& window) {
    WindowModel model;
    for (const TabId id : window.tabs) {
        // Not tested for null: each id that a window lists must have its tab in the workspace.
        const TabState* tab = workspace.find_tab(id);
        model.tabs.push_back({id, tab_title(*tab), id == window.active_tab, summarize(tab),
                              std::holds_alternative<PlaybackTab>(tab->content)});
    }
    for (const WindowState& other : workspace.windows()) {
        const TabState* shown = workspace.active_tab(other.id);
        // Numbers follow the order of the list, not the ids: when the second of three windows
        // closes, the third becomes number 2.
        const std::size_t number = model.windows.size() + 1;
        model.windows.push_back(
            {other.id, text::window_label(number, shown ? tab_title(*shown) : ""), other.id == window.id});
    }
    return model;
}

std::string decorated_title(const TabStripEntry& tab) {
    if (!tab.session) return tab.title;
    std::string title;
    if (tab.session->log_path) title.append(text::LOG_MARK.view()).append(" ");
    if (tab.session->recording_path) title.append(text::RECORDING_MARK.view()).append(" ");
    if (tab.session->attention) title.append(text::TAB_ATTENTION_PREFIX.view());
    title.append(tab.title);
    return tab.session->ended ? text::closed_tab_title(title) : title;
}

}  // namespace brisvane::app

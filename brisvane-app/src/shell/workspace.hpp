#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shell/ids.hpp"
#include "shell/tab.hpp"
#include "shell/window_dialog.hpp"

namespace brisvane::app {

/// Where a window is: what its native window opens with, and from then on what that last reported.
struct WindowGeometry {
    /// As of when it was last neither minimised nor maximised.
    std::optional<ui::DesktopPoint> position;
    std::optional<ui::Size> size;
    std::optional<ui::Size> monitor_size;
    bool maximized = false;
};

struct WindowState {
    WindowId id = 0;
    /// In the order of the strip. Only the `Workspace` changes these two.
    std::vector<TabId> tabs;
    std::optional<TabId> active_tab;

    WindowGeometry geometry;
    /// The monitor that a restored position refers to, until it has been compared with the present one.
    std::optional<ui::Size> restored_monitor_size;
    /// The window is to be sized for this grid as soon as it shows a terminal.
    std::optional<term::GridSize> terminal_size_request;
    /// What the connections screen tells the user until their next action there.
    std::optional<std::string> launcher_notice;
    std::optional<WindowDialog> dialog;
    /// That a file picker could not be shown, over the dialog that asked for it, until the user closes it.
    bool no_file_picker = false;
};

/// The windows and their tabs. It neither draws nor knows native windows: those follow it after each frame.
///
/// Windows and tabs keep their addresses for as long as they exist. An id that names nothing is ignored.
/// A session ends when its tab is dropped.
class Workspace {
public:
    /// Makes the first window, which is never removed, with no tab yet.
    Workspace();

    /// In the order of their creation.
    [[nodiscard]] const std::list<WindowState>& windows() const { return windows_; }
    [[nodiscard]] WindowState& first_window() { return windows_.front(); }
    [[nodiscard]] bool is_first(WindowId window) const { return window == windows_.front().id; }
    /// The tabs of all windows, window after window.
    [[nodiscard]] std::vector<TabId> all_tab_ids() const;

    /// Each is null when there is none.
    [[nodiscard]] WindowState* find_window(WindowId window);
    [[nodiscard]] WindowState* window_of(TabId tab);
    [[nodiscard]] TabState* find_tab(TabId tab);
    [[nodiscard]] TabState* active_tab(WindowId window);

    /// The content of a tab, or of a window's active tab, if it is of this kind.
    template <class Content>
    [[nodiscard]] Content* content(TabId tab) {
        TabState* state = find_tab(tab);
        return state ? std::get_if<Content>(&state->content) : nullptr;
    }
    template <class Content>
    [[nodiscard]] Content* active_content(WindowId window) {
        TabState* state = active_tab(window);
        return state ? std::get_if<Content>(&state->content) : nullptr;
    }

    /// Appends a window, which has no tab yet.
    WindowState& insert_window();
    /// Removes a window other than the first, with its tabs.
    void remove_window(WindowId window);

    /// Appends a tab, by default a connections tab, and makes it the active one.
    TabId add_tab_to_window(WindowState& window, TabState tab = {});
    /// Its right neighbour becomes active in its place. A window other than the first goes with its last tab.
    void close_tab(TabId tab);
    void activate_tab(TabId tab);
    /// Activates the tab `offset` places from the active one, going round at the ends.
    void cycle_tabs(WindowId window, int offset);

    /// These two move a tab along its strip, no further than its ends.
    void move_tab_to_index(TabId tab, std::size_t index);
    void move_tab_by(TabId tab, int offset);
    /// The new window; null, with nothing changed, for the only tab of a window.
    WindowState* move_tab_to_new_window(TabId tab);
    /// The tab becomes the last and the active one of `target`.
    void move_tab_between_windows(TabId tab, WindowId target);

private:
    void remove_if_empty(const WindowState& window);

    std::list<WindowState> windows_;
    std::map<TabId, TabState> tabs_;
    WindowId next_window_id_ = 0;
    std::uint64_t next_tab_id_ = 0;
};

}  // namespace brisvane::app

/*
 * Keeps the tabs and the windows that show them. The state of a tab lives in `tabs_` under its id,
 * while a window holds just an ordered list of ids and which one is active, so moving a tab leaves
 * its state alone. Changes must keep both sides in step: a listed id has a state, a tab is in one
 * window, and an emptied window is removed unless it is the first.
 */
#include "shell/workspace.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

namespace brisvane::app {

namespace {

std::ptrdiff_t position_of(const WindowState& window, TabId tab) {
    return std::ranges::find(window.tabs, tab) - window.tabs.begin();
}

void append(WindowState& window, TabId tab) {
    window.tabs.push_back(tab);
    window.active_tab = tab;
}

// The tab must be in the window. If it was active, its right neighbour takes over, or the last tab
// when there is none: from A, B, C, taking out B activates C, and taking out C activates B.
void take_out(WindowState& window, TabId tab) {
    const auto next = window.tabs.erase(std::ranges::find(window.tabs, tab));
    if (window.active_tab != tab) return;
    if (window.tabs.empty()) {
        window.active_tab.reset();
    } else {
        window.active_tab = next == window.tabs.end() ? window.tabs.back() : *next;
    }
}

}  // namespace

Workspace::Workspace() {
    insert_window();
}

std::vector<TabId> Workspace::all_tab_ids() const {
    std::vector<TabId> all;
    for (const WindowState& window : windows_) all.insert(all.end(), window.tabs.begin(), window.tabs.end());
    return all;
}

WindowState* Workspace::find_window(WindowId window) {
    const auto found = std::ranges::find(windows_, window, &WindowState::id);
    return found == windows_.end() ? nullptr : &*found;
}

WindowState* Workspace::window_of(TabId tab) {
    for (WindowState& window : windows_) {
        if (std::ranges::find(window.tabs, tab) != window.tabs.end()) return &window;
    }
    return nullptr;
}

TabState* Workspace::find_tab(TabId tab) {
    const auto found = tabs_.find(tab);
    return found == tabs_.end() ? nullptr : &found->second;
}

TabState* Workspace::active_tab(WindowId window) {
    const WindowState* state = find_window(window);
    return state && state->active_tab ? find_tab(*state->active_tab) : nullptr;
}

WindowState& Workspace::insert_window() {
    WindowState& window = windows_.emplace_back();
    window.id = next_window_id_++;
    return window;
}

void Workspace::remove_window(WindowId window) {
    const WindowState* state = find_window(window);
    // The first window stays even when its last tab is gone.
    if (!state || is_first(window)) return;
    for (const TabId tab : state->tabs) tabs_.erase(tab);
    windows_.remove_if([&](const WindowState& other) { return other.id == window; });
}

TabId Workspace::add_tab_to_window(WindowState& window, TabState tab) {
    const TabId id{next_tab_id_++};
    tabs_.emplace(id, std::move(tab));
    append(window, id);
    return id;
}

void Workspace::close_tab(TabId tab) {
    WindowState* window = window_of(tab);
    if (!window) return;
    take_out(*window, tab);
    remove_if_empty(*window);
    tabs_.erase(tab);
}

void Workspace::activate_tab(TabId tab) {
    if (WindowState* window = window_of(tab)) window->active_tab = tab;
}

void Workspace::cycle_tabs(WindowId window, int offset) {
    WindowState* state = find_window(window);
    if (!state || state->tabs.empty()) return;
    const std::ptrdiff_t count = std::ssize(state->tabs);
    // Without an active tab in the list, the count stands for it: forward gives the second, back the last.
    const std::ptrdiff_t current = state->active_tab ? position_of(*state, *state->active_tab) : count;
    // Adding the count keeps the sum from going negative: with three tabs, one step back from the
    // first is (0 - 1 + 3) % 3 = 2, the last.
    const std::ptrdiff_t next = (current + offset % count + count) % count;
    state->active_tab = state->tabs[static_cast<std::size_t>(next)];
}

// The index counts the tabs without the moved one: A moved to 1 in A, B, C gives B, A, C. An index
// past the end puts it last.
void Workspace::move_tab_to_index(TabId tab, std::size_t index) {
    WindowState* window = window_of(tab);
    if (!window) return;
    std::vector<TabId>& tabs = window->tabs;
    std::erase(tabs, tab);
    tabs.insert(tabs.begin() + static_cast<std::ptrdiff_t>(std::min(index, tabs.size())), tab);
}

void Workspace::move_tab_by(TabId tab, int offset) {
    const WindowState* window = window_of(tab);
    if (!window) return;
    const std::ptrdiff_t index = std::max<std::ptrdiff_t>(position_of(*window, tab) + offset, 0);
    move_tab_to_index(tab, static_cast<std::size_t>(index));
}

WindowState* Workspace::move_tab_to_new_window(TabId tab) {
    WindowState* source = window_of(tab);
    // A tab that is alone stays, as its window would be left empty.
    if (!source || source->tabs.size() == 1) return nullptr;
    take_out(*source, tab);
    WindowState& target = insert_window();
    append(target, tab);
    return &target;
}

void Workspace::move_tab_between_windows(TabId tab, WindowId target) {
    WindowState* from = window_of(tab);
    WindowState* to = find_window(target);
    if (!from || !to) return;
    take_out(*from, tab);
    append(*to, tab);
    // Tested only after the append, so a window that is both source and target keeps its only tab
    // and is not removed.
    remove_if_empty(*from);
}

void Workspace::remove_if_empty(const WindowState& window) {
    if (window.tabs.empty()) remove_window(window.id);
}

}  // namespace brisvane::app

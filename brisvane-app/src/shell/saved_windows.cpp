/*
 * Converts the workspace into its saved form and back. Saving records each window's geometry,
 * clamped to the allowed bounds, and describes each tab as a profile reference, a destination, a
 * playback file or the connections page. Restoring looks profiles up and loads recordings again,
 * and a tab that had a session comes back as a RestoredTab that waits for the user. Tabs that
 * cannot be rebuilt are skipped, which is why the active tab is worked out while the others are
 * added.
 */
#include "shell/saved_windows.hpp"

#include <algorithm>
#include <utility>

#include "brisvane/base/match.hpp"
#include "brisvane/config/profile.hpp"
#include "shell/tab_commands.hpp"
#include "text/common.hpp"

namespace brisvane::app {

namespace {

using config::FloatPair;
using config::SavedContent;

/// Kept within the file's bounds, or one window dragged very small would cost the whole workspace.
FloatPair bounded(float x, float y, config::Bounds bounds) {
    const auto min = static_cast<float>(bounds.min);
    const auto max = static_cast<float>(bounds.max);
    return {std::clamp(x, min, max), std::clamp(y, min, max)};
}

std::optional<FloatPair> saved_size(std::optional<ui::Size> size) {
    if (!size) return std::nullopt;
    return bounded(size->width, size->height, config::WINDOW_SIZE_BOUNDS);
}

std::optional<ui::Size> restored_size(std::optional<FloatPair> size) {
    if (!size) return std::nullopt;
    // Width comes first, then height, in the order that saved_size writes them.
    return ui::Size{(*size)[0], (*size)[1]};
}

SavedContent saved_content(const TabState& tab) {
    if (const auto* playback = std::get_if<PlaybackTab>(&tab.content)) {
        return {SavedContent::Playback{playback->file}};
    }
    const session::SessionTarget* target = tab_target(tab);
    // A tab with neither a playback nor a target is saved as the connections page.
    if (!target) return {SavedContent::Connections{}};
    return match(
        *target,
        [](const config::StoredProfile& profile) {
            // Only the folder and name are kept, so the restored tab gets the profile as it is at
            // that time, edits included. A profile renamed outside this tab's saved state is no
            // longer found.
            return SavedContent{SavedContent::Profile{profile.folder, profile.name}};
        },
        [](const session::Destination& to) { return SavedContent{to}; });
}

config::SavedWindow saved_window(Workspace& workspace, const WindowState& window) {
    config::SavedWindow saved;
    if (const auto& position = window.geometry.position) {
        saved.position = bounded(static_cast<float>(position->x), static_cast<float>(position->y),
                                 config::WINDOW_POSITION_BOUNDS);
    }
    // track_geometry leaves the size alone while a window is maximized, so what is saved here is
    // the size it returns to.
    saved.size = saved_size(window.geometry.size);
    saved.monitor_size = saved_size(window.geometry.monitor_size);
    saved.maximized = window.geometry.maximized;
    for (const TabId id : window.tabs) {
        // Taken before the push, so the current count is this tab's index: for the third tab it is
        // 2.
        if (id == window.active_tab) saved.active = saved.tabs.size();
        // Dereferenced without a test: each id in a window's list must belong to a tab of the
        // workspace.
        const TabState& tab = *workspace.find_tab(id);
        saved.tabs.push_back({tab.name, saved_content(tab)});
    }
    return saved;
}

std::optional<TabContent> restored_content(AppState& app, WindowId window, const SavedContent& content) {
    using Restored = std::optional<TabContent>;
    return match(
        content.value, [](const SavedContent::Connections&) -> Restored { return ConnectionsTab{}; },
        [&](const SavedContent::Profile& saved) -> Restored {
            const auto* profile = config::find_profile(app.profiles.profiles, saved.folder, saved.profile);
            // An empty result tells restore_window to leave the tab out.
            if (!profile) return std::nullopt;
            return RestoredTab{profile->name, *profile};
        },
        [](const SavedContent::Destination& to) -> Restored {
            // The default port serves the label only; the destination itself keeps its port
            // absent.
            const auto port = to.port.value_or(config::default_port(config::Protocol::Ssh));
            return RestoredTab{text::destination_label(to.user, to.host, port), to};
        },
        [&](const SavedContent::Playback& saved) -> Restored {
            // A recording is loaded at once, unlike a session, which waits for the user.
            auto recording = record::load_ttyrec(saved.file);
            if (!recording) return std::nullopt;
            return new_playback_content(app, window, saved.file,
                                        std::make_shared<record::TtyrecRecording>(std::move(*recording)));
        });
}

void restore_window(AppState& app, WindowState& window, const config::SavedWindow& saved) {
    window.geometry.size = restored_size(saved.size);
    window.geometry.maximized = saved.maximized;
    if (saved.position) {
        const auto [x, y] = *saved.position;
        window.geometry.position = {static_cast<int>(x), static_cast<int>(y)};
        // Handed over only along with a position, because it serves to judge whether that position
        // still fits the monitor. track_geometry uses it up on its first call.
        window.restored_monitor_size = restored_size(saved.monitor_size);
    }

    // In place of an active tab that is left out, the nearest one before it; failing that, the first.
    std::optional<TabId> active;
    for (std::size_t index = 0; index < saved.tabs.size(); ++index) {
        auto content = restored_content(app, window.id, saved.tabs[index].content);
        if (!content) continue;
        const TabId tab =
            app.workspace.add_tab_to_window(window, {saved.tabs[index].name, std::move(*content)});
        // With four saved tabs and index 2 active but missing, tab 0 is taken, then tab 1 replaces
        // it, and tab 3 does not, so tab 1 wins. If only tab 3 came back, it would be taken
        // because nothing was chosen before it.
        if (!active || index <= saved.active) active = tab;
    }
    if (active) {
        // Done once, after the loop, when it is known which tabs came back.
        app.workspace.activate_tab(*active);
    } else {
        app.workspace.remove_window(window.id);
    }
}

}  // namespace

config::SavedWorkspace collect_saved_workspace(Workspace& workspace) {
    config::SavedWorkspace saved;
    for (const WindowState& window : workspace.windows())
        saved.windows.push_back(saved_window(workspace, window));
    return saved;
}

void restore_workspace(AppState& app, const config::SavedWorkspace& saved) {
    for (std::size_t index = 0; index < saved.windows.size(); ++index) {
        // The workspace already has its first window, so the first saved one fills that and only
        // the others are inserted.
        WindowState& window = index == 0 ? app.workspace.first_window() : app.workspace.insert_window();
        restore_window(app, window, saved.windows[index]);
    }
}

}  // namespace brisvane::app

/*
 * Keeps the desktop's native windows in step with the workspace, and copies their geometry back
 * into the window state. Syncing first closes what the workspace no longer holds, then opens what
 * is missing; a window that fails to open gives its tabs to the first window.
 */
#include "shell/native_windows.hpp"

#include <cmath>
#include <utility>
#include <vector>

#include "shell/dialog_slot.hpp"
#include "text/common.hpp"
#include "text/shell.hpp"

namespace brisvane::app {

namespace {

/// In points from the corner of the desktop.
constexpr float RESCUE_OFFSET = 48;

// Compares sizes only, with a tolerance of one unit: 1920 by 1080 matches 1920.5 by 1080, and two
// monitors of equal size count as the same.
bool is_same_monitor(ui::Size a, ui::Size b) {
    return std::hypot(a.width - b.width, a.height - b.height) <= 1;
}

void give_up_window(AppState& app, const WindowState& window, const std::string& reason) {
    const WindowId first = app.workspace.first_window().id;
    // The window goes with its last tab, hence the copy.
    for (const TabId tab : std::vector(window.tabs)) app.workspace.move_tab_between_windows(tab, first);
    // `window` may no longer exist by now, so only the id taken beforehand is used.
    show_window_error(app, first, text::window_open_error_text(reason));
    app.desktop.repainter().repaint(first);
}

}  // namespace

Result<void, std::string> open_native_window(AppState& app, const WindowState& window) {
    ui::WindowOptions options{
        .title = text::PROGRAM_NAME,
        .position = window.geometry.position,
        .maximized = window.geometry.maximized,
        .transparent = app.transparent_windows && app.workspace.is_first(window.id),
    };
    if (window.geometry.size) options.size = *window.geometry.size;
    BRISVANE_TRY(app.desktop.open_window(window.id, options));
    return {};
}

void sync_native_windows(AppState& app) {
    for (ui::Window* native : app.desktop.windows()) {
        if (!app.workspace.find_window(native->id())) native->close();
    }
    const auto& windows = app.workspace.windows();
    // Starts at the second window, since the first is where the tabs of a failed one go.
    for (auto next = std::next(windows.begin()); next != windows.end();) {
        // Steps on before the body runs, because give_up_window can remove this window from the
        // list.
        const WindowState& window = *next++;
        if (app.desktop.window(window.id)) continue;
        if (const auto opened = open_native_window(app, window); !opened) {
            give_up_window(app, window, opened.error());
        }
    }
}

void track_geometry(WindowState& window, ui::Window& native) {
    WindowGeometry& geometry = window.geometry;
    const ui::Size monitor = native.monitor_size();
    if (const auto restored = std::exchange(window.restored_monitor_size, std::nullopt);
        restored && !is_same_monitor(*restored, monitor)) {
        // Points become pixels here: at a scale of 1.5 the offset is 72.
        const auto offset = static_cast<int>(RESCUE_OFFSET * native.scale());
        native.set_position({offset, offset});
    }
    geometry.monitor_size = monitor;
    if (native.is_minimized()) return;
    geometry.maximized = native.is_maximized();
    // Position and size keep their last normal values while maximized, ready for when the window
    // is restored.
    if (geometry.maximized) return;
    geometry.position = native.position();
    geometry.size = native.size();
}

void bring_to_front(AppState& app, WindowId window) {
    if (ui::Window* native = app.desktop.window(window)) {
        native->focus();
        native->repaint();
    }
}

}  // namespace brisvane::app

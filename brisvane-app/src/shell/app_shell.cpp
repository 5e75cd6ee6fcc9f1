/*
 * Assembles the program's state at start-up, runs its frames and winds it down at exit.
 * `create_app` moves the start-up data into an AppState, restores the workspace and opens the
 * first window, with any start-up problems gathered into one notice. Each frame draws from the
 * state and then brings the native windows into line with it. Exit stores the workspace before
 * taking it apart.
 */
#include "shell/app_shell.hpp"

#include <chrono>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "brisvane/base/async/runtime.hpp"
#include "shell/app_icon.hpp"
#include "shell/apply_settings.hpp"
#include "shell/native_windows.hpp"
#include "shell/saved_windows.hpp"
#include "shell/tab_commands.hpp"
#include "shell/window_frame.hpp"
#include "text/common.hpp"
#include "text/errors.hpp"
#include "text/shell.hpp"

namespace brisvane::app {

namespace {

// Bounds the wait for sessions at exit, so that one that does not end cannot hold up the program
// for longer.
constexpr std::chrono::seconds SESSION_END_LIMIT{2};

std::optional<std::string> startup_notice(const AppState& app,
                                          const std::optional<config::ConfigError>& state_error) {
    std::vector<std::string> lines;
    if (const auto& problem = app.store.config_problem()) {
        lines.push_back(text::settings_not_overwritten_text(text::error_text(*problem)));
    }
    if (const auto& problem = app.store.profiles_problem()) {
        lines.push_back(text::profiles_unreadable_text(text::error_text(*problem)));
    }
    if (!app.fonts.missing.empty()) lines.push_back(text::missing_fonts_text(app.fonts.missing));
    if (state_error) lines.push_back(text::workspace_restore_error_text(text::error_text(*state_error)));
    // Nothing to report gives no notice at all, rather than an empty one.
    if (lines.empty()) return std::nullopt;
    return fmt::to_string(fmt::join(lines, "\n"));
}

/// No window is left to show a failure in; the file of an earlier run then stays as it is.
void store_workspace(AppState& app) {
    // With restoring turned off, the stored workspace is removed, so that an old one does not come
    // back when the setting is turned on again.
    std::ignore = app.config.startup.restore_workspace
                      ? app.store.save_workspace(collect_saved_workspace(app.workspace))
                      : app.store.remove_workspace();
}

}  // namespace

ui::DesktopOptions desktop_options() {
    return {.application_name = text::PROGRAM_NAME,
            .application_id = "app.brisvane.brisvane_app",
            .icon = app_icon()};
}

platform::NotificationSender notification_sender() {
    return {.application_id = "app.brisvane.brisvane-app", .application_name = text::PROGRAM_NAME};
}

void AppShell::frame(ui::Ui& ui) {
    show_window(state_, ui);
    // After the drawing, so that it sees what this frame changed in the state.
    sync_native_windows(state_);
}

void AppShell::on_exit() {
    // Must come first: it collects the workspace, which is emptied below, and a later call would
    // store an empty one.
    store_workspace(state_);
    for (ui::Window* window : state_.desktop.windows()) window->close();
    // The tabs go before the wait, which then covers only what the sessions still have to finish.
    state_.workspace = {};
    state_.sessions.wait_until_ended(SESSION_END_LIMIT);
}

Result<std::unique_ptr<AppShell>, std::string> create_app(const Services& services, StartupData startup) {
    // Read before the config is moved into the state, because the member it sets is initialized
    // after that move.
    const bool transparent = startup.config.appearance.transparent_windows;
    auto shell = std::make_unique<AppShell>(AppState{
        .desktop = services.desktop,
        .runtime = services.runtime,
        .file_dialogs = services.file_dialogs,
        .notifier = services.notifier,
        .sessions = session::Sessions(services.runtime),
        .backgrounds = BackgroundCache(services.runtime.next_strand(), services.desktop.repainter()),
        .store = std::move(startup.store),
        .config = std::move(startup.config),
        .profiles = std::move(startup.profiles),
        .known_hosts_files = std::move(startup.known_hosts_files),
        .data_folder = std::move(startup.data_folder),
        .system_ui_language = std::move(startup.system_ui_language),
        .transparent_windows = transparent,
    });
    AppState& app = shell->state();
    // Precedes the texts composed below, such as the start-up notice.
    apply_language(app);

    // This reference is used again after the restore, which therefore has to leave the first
    // window's object in place.
    WindowState& first = app.workspace.first_window();
    restore_workspace(app, startup.saved_workspace);
    if (startup.destination) {
        // Started before the window exists, so that connecting overlaps with opening it.
        open_session_tab(app, app.workspace.add_tab_to_window(first), std::move(*startup.destination));
    }
    // The notice lists missing fonts, so they must be resolved before it is built.
    app.fonts = resolve_terminal_fonts(app.config.font);
    first.launcher_notice = startup_notice(app, startup.state_error);
    // The notice is already in place when the window opens. If opening fails, the error goes to
    // the caller and the shell is dropped.
    BRISVANE_TRY(open_native_window(app, first));
    sync_native_windows(app);
    return shell;
}

}  // namespace brisvane::app

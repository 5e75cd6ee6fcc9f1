#include "shell/tab_commands.hpp"

#include <utility>

#include "brisvane/base/utf8.hpp"
#include "shell/dialog_slot.hpp"
#include "shell/native_windows.hpp"
#include "shell/session_summary.hpp"
#include "text/errors.hpp"
#include "text/session.hpp"

namespace brisvane::app {

namespace {

/// A window with other tabs keeps the size that the user gave it.
void fit_if_only_tab(WindowState& window, term::GridSize size) {
    if (window.tabs.size() == 1) window.terminal_size_request = size;
}

}  // namespace

void open_session_tab(AppState& app, TabId tab, session::SessionTarget target) {
    WindowState* window = app.workspace.window_of(tab);
    if (!window) return;
    auto plan =
        session::plan_session(target, {app.config, app.profiles, app.known_hosts_files, app.data_folder});
    if (!plan) return show_window_error(app, window->id, text::error_text(plan.error()));

    fit_if_only_tab(*window, plan->spec.terminal.size);
    const RepaintTarget repaint(app.desktop.repainter(), window->id);
    const bool telnet = std::holds_alternative<session::TelnetConnector>(plan->spec.connector);
    SessionScreen screen(app.sessions.start_session(std::move(plan->spec), repaint),
                         text::session_label(plan->label), telnet);
    app.workspace.find_tab(tab)->content =
        SessionTab{std::move(plan->label), std::move(target), repaint, std::move(screen)};
}

void reconnect_tab(AppState& app, TabId tab) {
    const TabState* state = app.workspace.find_tab(tab);
    const auto summary = summarize(state);
    if (!state || (summary && !summary->ended)) return;
    if (const session::SessionTarget* target = tab_target(*state)) open_session_tab(app, tab, *target);
}

PlaybackTab new_playback_content(AppState& app, WindowId window, Path file,
                                 std::shared_ptr<const record::TtyrecRecording> recording) {
    const RepaintTarget repaint(app.desktop.repainter(), window);
    return {std::move(file), repaint,
            session::start_playback(app.runtime, std::move(recording), session::terminal_options(app.config),
                                    repaint)};
}

void open_playback_tab(AppState& app, WindowId window, Path file,
                       std::shared_ptr<const record::TtyrecRecording> recording) {
    WindowState* state = app.workspace.find_window(window);
    if (!state) return;
    PlaybackTab playback = new_playback_content(app, window, std::move(file), std::move(recording));
    const term::GridSize size = playback.handle.initial_size;
    app.workspace.add_tab_to_window(*state, {.content = std::move(playback)});
    fit_if_only_tab(*state, size);
}

void duplicate_tab(AppState& app, TabId tab) {
    WindowState* window = app.workspace.window_of(tab);
    if (!window) return;
    if (const auto* playback = app.workspace.content<PlaybackTab>(tab)) {
        return open_playback_tab(app, window->id, playback->file, playback->handle.recording);
    }
    const TabId copy = app.workspace.add_tab_to_window(*window);
    if (const auto* target = tab_target(*app.workspace.find_tab(tab))) open_session_tab(app, copy, *target);
}

void open_rename_tab_dialog(AppState& app, TabId tab) {
    const WindowState* window = app.workspace.window_of(tab);
    if (!window) return;
    const std::string name = app.workspace.find_tab(tab)->name.value_or("");
    open_window_dialog(
        app, window->id,
        RenameTabDialog{tab, std::string(first_characters(name, config::MAX_TAB_NAME_CHARACTERS))});
}

void move_tab_to_new_window(AppState& app, TabId tab, std::optional<ui::DesktopPoint> position) {
    WindowState* window = app.workspace.move_tab_to_new_window(tab);
    if (!window) return;
    window->geometry.position = position;
    window->terminal_size_request =
        terminal_size(*app.workspace.find_tab(tab))
            .value_or(term::GridSize{app.config.terminal.columns, app.config.terminal.rows});
}

void move_tab_between_windows(AppState& app, TabId tab, WindowId target) {
    app.workspace.move_tab_between_windows(tab, target);
    bring_to_front(app, target);
}

}  // namespace brisvane::app

/*
 * Makes the running program follow `app.config` once that has changed. `apply_changed_settings`
 * sets the language and sends the terminal settings on each call, but touches notifications and
 * fonts only where they differ from `previous`. Terminals hear of it through a command sent to
 * session and playback tabs, while new sizes travel as a `terminal_size_request` on the window.
 * The order matters for these requests: the one that keeps a grid under a new font is written
 * first, so that a changed default size can replace it.
 */
#include "shell/apply_settings.hpp"

#include "text/language.hpp"
#include "text/shell.hpp"

namespace brisvane::app {

namespace {

// Failure to register leaves a notice in `window`; removing the id reports nothing.
void apply_notifications(AppState& app, WindowState& window) {
    if (!app.config.notifications.os_notifications) return app.notifier.remove_app_user_model_id();
    if (const auto registered = app.notifier.register_app_user_model_id(); !registered) {
        window.launcher_notice = text::notification_setup_error_text(registered.error());
    }
}

void apply_terminal_settings(AppState& app) {
    const session::command::ApplySettings command{session::terminal_settings(app.config)};
    for (const TabId tab : app.workspace.all_tab_ids()) {
        if (const auto* session = app.workspace.content<SessionTab>(tab))
            session->screen.handle.send(command);
        if (const auto* playback = app.workspace.content<PlaybackTab>(tab)) playback->handle.send(command);
    }
}

/// The cells have a new size, so the windows grow or shrink around them.
void keep_session_grids(Workspace& workspace) {
    for (const WindowState& window : workspace.windows()) {
        if (!workspace.active_content<SessionTab>(window.id)) continue;
        // The loop sees the windows as const, so the one to change is looked up again by its id.
        workspace.find_window(window.id)->terminal_size_request =
            terminal_size(*workspace.active_tab(window.id));
    }
}

/// The session in view takes a changed default size at once, unless its profile has a size of its own.
void apply_default_grid(AppState& app, WindowState& window, const config::TerminalConfig& previous) {
    const auto* session = app.workspace.active_content<SessionTab>(window.id);
    if (!session) return;
    const auto* profile = std::get_if<config::StoredProfile>(&session->target);
    const config::TerminalConfig& now = app.config.terminal;
    // A dimension counts as new only if its default changed and the profile does not fix it. A
    // session whose target is not a stored profile has a null `profile` and follows the default.
    const bool new_columns = now.columns != previous.columns && !(profile && profile->columns);
    const bool new_rows = now.rows != previous.rows && !(profile && profile->rows);
    if (!new_columns && !new_rows) return;

    // The dimension that did not change keeps its present value: with the default columns going
    // from 80 to 100 and a session at 90 by 30, the request is 100 by 30.
    const term::GridSize current = session->screen.handle.terminal->lock()->size();
    window.terminal_size_request = {new_columns ? now.columns : current.columns,
                                    new_rows ? now.rows : current.rows};
}

}  // namespace

void apply_language(AppState& app) {
    const bool japanese = config::resolve_ui_language(app.config.language, app.system_ui_language);
    text::set_ui_language(japanese ? text::UiLanguage::Japanese : text::UiLanguage::English);
    app.desktop.prefer_japanese_font(japanese);
}

void apply_changed_settings(AppState& app, WindowId window, const config::AppConfig& previous) {
    WindowState* saving = app.workspace.find_window(window);
    // The window that saved may be gone by now; the first window then receives the notices and the
    // new default size.
    if (!saving) saving = &app.workspace.first_window();

    apply_language(app);
    if (app.config.notifications.os_notifications != previous.notifications.os_notifications) {
        apply_notifications(app, *saving);
    }
    if (app.config.font != previous.font) {
        app.fonts = resolve_terminal_fonts(app.config.font);
        if (!app.fonts.missing.empty()) saving->launcher_notice = text::missing_fonts_text(app.fonts.missing);
        keep_session_grids(app.workspace);
    }
    apply_terminal_settings(app);
    apply_default_grid(app, *saving, previous.terminal);
}

}  // namespace brisvane::app

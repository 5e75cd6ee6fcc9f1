#include "shell/tab_content.hpp"

#include <utility>

#include "brisvane/base/match.hpp"
#include "brisvane/ui/widgets.hpp"
#include "launcher/launcher_page.hpp"
#include "session/terminal_geometry.hpp"
#include "shell/launcher_commands.hpp"
#include "shell/pickers.hpp"
#include "shell/restored_tab_page.hpp"
#include "shell/session_backdrop.hpp"
#include "shell/tab_commands.hpp"
#include "text/common.hpp"
#include "text/shell.hpp"

namespace brisvane::app {

namespace {

/// The tab that is being drawn. A `show_content` that replaces its content must not touch that afterwards.
struct ShownTab {
    AppState& app;
    ui::Ui& ui;
    WindowState& window;
    TabId id;
};

void back_to_connections(const ShownTab& tab) {
    *tab.app.workspace.find_tab(tab.id) = {};
}

/// Carries out the window's request for a grid, with the room that is left as the terminal's.
void fit_window_to_terminal(const ShownTab& tab) {
    const auto grid = std::exchange(tab.window.terminal_size_request, {});
    if (!grid) return;
    const ui::Size wanted = terminal_view_size(measure_cell(tab.app.fonts, tab.ui.scale()), *grid);
    const ui::Size window = tab.ui.window_rect().size();
    const ui::Rect room = tab.ui.available();
    // The frame around a weak connection comes only once it is made, and must not cost a row or a column.
    const float frame = 2 * (WARNING_FRAME_WIDTH - room.left);
    tab.ui.window().set_size({window.width - room.width() + wanted.width + frame,
                              window.height - room.height() + wanted.height + frame});
}

void show_content(const ShownTab& tab, ConnectionsTab& connections) {
    AppState& app = tab.app;
    std::optional<LauncherAction> action;
    enabled_if(tab.ui, !tab.window.dialog, [&] {
        action = launcher_page(tab.ui, connections.screen, app.profiles, app.profiles_revision,
                               tab.window.launcher_notice);
    });
    if (!action) return;
    tab.window.launcher_notice.reset();
    apply_launcher_action(app, tab.window.id, tab.id, *action);
}

void download(AppState& app, const SessionScreen& screen, const RemoteBrowser::Download& request) {
    const auto folder = choose_download_directory(app.file_dialogs, app.last_download_folder);
    if (!folder) return;
    queue_downloads(screen, request.remote_paths, *folder);
    app.last_download_folder = folder;
}

void show_content(const ShownTab& tab, SessionTab& session) {
    AppState& app = tab.app;
    fit_window_to_terminal(tab);
    const SessionScreenOptions options{
        .backdrop = session_backdrop(app, session.target, tab.ui.input().window_focused()),
        .notice_time = std::chrono::seconds(app.config.notifications.transfer_notice_seconds),
        .window_dialog_open = tab.window.dialog.has_value(),
    };
    const auto action = show_session_screen(tab.ui, session.screen, app.fonts, options);
    if (!action) return;
    match(
        action->value, [&](SessionScreenAction::Reconnect) { reconnect_tab(app, tab.id); },
        [&](SessionScreenAction::BackToConnections) { back_to_connections(tab); },
        [&](const RemoteBrowser::Download& request) { download(app, session.screen, request); },
        [&](const RemoteBrowser::Upload& request) {
            queue_uploads(session.screen, pick_files_to_upload(app.file_dialogs), request.remote_folder);
        });
}

void show_content(const ShownTab& tab, PlaybackTab& playback) {
    fit_window_to_terminal(tab);
    enabled_if(tab.ui, !tab.window.dialog,
               [&] { playback.screen.show(tab.ui, playback.handle, tab.app.fonts); });
}

void show_content(const ShownTab& tab, RestoredTab& restored) {
    auto choice = RestoredPageChoice::None;
    enabled_if(tab.ui, !tab.window.dialog, [&] { choice = restored_tab_page(tab.ui, restored.label); });
    if (choice == RestoredPageChoice::Connect) reconnect_tab(tab.app, tab.id);
    if (choice == RestoredPageChoice::BackToConnections) back_to_connections(tab);
}

void notify_of(AppState& app, const TransferNotice& transfer, const TabState& tab) {
    const text::Text title = transfer.upload
                                 ? (transfer.succeeded ? text::UPLOAD_FINISHED : text::UPLOAD_FAILED)
                                 : (transfer.succeeded ? text::DOWNLOAD_FINISHED : text::DOWNLOAD_FAILED);
    app.notifier.notify_desktop(title, text::name_with_detail(transfer.name, tab_title(tab)));
}

}  // namespace

void pump_tabs(AppState& app, ui::Ui& ui, const WindowState& window) {
    for (const TabId id : window.tabs) {
        if (auto* playback = app.workspace.content<PlaybackTab>(id)) playback->repaint.follow(window.id);
        if (auto* session = app.workspace.content<SessionTab>(id)) {
            session->repaint.follow(window.id);
            const auto finished = poll_session_events(session->screen, app.desktop);
            if (!app.config.notifications.os_notifications || ui.input().window_focused()) continue;
            for (const TransferNotice& transfer : finished)
                notify_of(app, transfer, *app.workspace.find_tab(id));
        }
    }
}

void show_active_tab(AppState& app, ui::Ui& ui, WindowState& window) {
    if (!window.active_tab) return;
    const ShownTab tab{app, ui, window, *window.active_tab};
    id_scope(ui, std::to_underlying(tab.id), [&] {
        std::visit([&](auto& content) { show_content(tab, content); },
                   app.workspace.find_tab(tab.id)->content);
    });
    report_background_failures(app, ui.window().id());
}

}  // namespace brisvane::app

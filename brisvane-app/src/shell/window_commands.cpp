/*
 * Carries out menu commands by passing them down from the widest scope to the narrowest.
 * `run_window_command` takes the actions of a window or the whole program, hands the rest to
 * `run_tab_command` with a tab, and that one passes what it does not know to the tab's content and
 * then to its session. Each level leaves through its `default`, so an action that finds no taker
 * ends quietly. Session work is sent to the session's handle as a command value.
 */
#include "shell/window_commands.hpp"

#include "brisvane/platform/environment.hpp"
#include "shell/closing.hpp"
#include "shell/dialog_slot.hpp"
#include "shell/file_commands.hpp"
#include "shell/native_windows.hpp"
#include "shell/tab_commands.hpp"
#include "text/errors.hpp"
#include "text/shell.hpp"

namespace brisvane::app {

namespace {

using enum MenuAction;

/// `request` is absent when no folder is known for the file. A file that is already being written stays the
/// one.
template <class Start, class Request>
void start_file(SessionScreen& screen, const std::optional<Path>& written, std::optional<Request> request) {
    // Tested before the folder, so that a second start while a file is being written, or one in an
    // ended session, does nothing and shows no message about a missing folder.
    if (screen.state == ScreenState::Ended || written) return;
    if (!request) return open_log_message(screen, text::DATA_DIRECTORY_UNKNOWN);
    screen.handle.send(Start{std::move(*request)});
}

// Logs and recordings go through `start_file`, which may refuse; the stop commands are sent
// without looking at the screen's state.
void run_session_command(AppState& app, SessionScreen& screen, MenuAction action) {
    namespace command = session::command;
    switch (action) {
        case StartLog:
            return start_file<command::StartLog>(screen, screen.log_path,
                                                 session::logs_dir(app.config, app.data_folder));
        case StopLog: return screen.handle.send(command::StopLog{});
        case StartRecording:
            return start_file<command::StartRecording>(screen, screen.recording_path,
                                                       session::recordings_dir(app.config, app.data_folder));
        case StopRecording: return screen.handle.send(command::StopRecording{});
        case Paste: return send_paste(screen, app.desktop.clipboard());
        case ConnectionDetails: return open_connection_details(screen);
        case PortForwards: return open_forwards_window(screen);
        case RemoteFiles: return open_remote_browser(screen);
        case ToggleTransfers: return screen.transfer_notices.toggle();
        case RevealTransfers: return screen.transfer_notices.reveal();
        case SendBreak: return screen.handle.send(command::SendBreak{});
        case Disconnect: return screen.handle.send(command::Disconnect{});
        default: return;
    }
}

// Copy and SelectAll need only a terminal, so they are settled before the content is known to be a
// session. All other actions need a `SessionTab`, and a tab without a terminal takes none at all.
void run_content_command(AppState& app, TabState& tab, MenuAction action) {
    session::SessionShared* terminal = tab_terminal(tab);
    if (!terminal) return;
    if (action == Copy) return copy_terminal_selection(app.desktop, *terminal);
    if (action == SelectAll) return select_all_text(*terminal);
    if (auto* session = std::get_if<SessionTab>(&tab.content))
        run_session_command(app, session->screen, action);
}

// `tab` is the one already chosen by the caller and counts here; `command.tab` may be empty. The
// command itself is still needed for the target window of MoveTabToWindow.
void run_tab_command(AppState& app, TabId tab, const WindowCommand& command) {
    switch (command.action) {
        case SelectTab: return app.workspace.activate_tab(tab);
        case CloseTab: return confirm_close_tab(app, tab);
        case DuplicateTab: return duplicate_tab(app, tab);
        case Reconnect: return reconnect_tab(app, tab);
        case RenameTab: return open_rename_tab_dialog(app, tab);
        case MoveTabLeft: return app.workspace.move_tab_by(tab, -1);
        case MoveTabRight: return app.workspace.move_tab_by(tab, 1);
        case MoveTabToNewWindow: return move_tab_to_new_window(app, tab);
        case MoveTabToWindow: return move_tab_between_windows(app, tab, command.window);
        default:
            // The id may belong to no tab any more, in which case nothing happens.
            if (TabState* state = app.workspace.find_tab(tab))
                run_content_command(app, *state, command.action);
    }
}

void new_tab(AppState& app, WindowState& window) {
    app.workspace.add_tab_to_window(window);
}

void open_known_hosts(AppState& app, WindowId window) {
    // Without a path for the files there is nothing to manage, so the window shows an error in
    // place of the dialog.
    if (!app.known_hosts_files) {
        return show_window_error(app, window,
                                 text::error_text(config::ConfigError{config::ConfigError::NoConfigDir{}}));
    }
    open_window_dialog(app, window, KnownHostsManager(*app.known_hosts_files));
}

void exit_program(AppState& app) {
    // The question is put in the first window, which the workspace does not remove. It is brought
    // to the front beforehand, so that the question is not left behind other windows.
    const WindowId first = app.workspace.first_window().id;
    bring_to_front(app, first);
    confirm_close_window(app, first);
}

}  // namespace

// Each case returns straight after its call, because the command may have removed `window`. Code
// added after the switch could not rely on that reference.
void run_window_command(AppState& app, WindowState& window, const WindowCommand& command) {
    const auto open = [&](WindowDialog dialog) { open_window_dialog(app, window.id, std::move(dialog)); };
    switch (command.action) {
        case NewTab: return new_tab(app, window);
        // A window is inserted empty, so it gets its first tab here at once.
        case NewWindow: return new_tab(app, app.workspace.insert_window());
        case PlayRecording: return play_recording(app, window.id);
        case Export: return export_settings(app, window);
        case Import: return import_settings(app, window.id);
        case Settings: return open(new_settings_form(app.config, app.store.config_problem()));
        case CloseWindow: return confirm_close_window(app, window.id);
        case Exit: return exit_program(app);
        case KnownHosts: return open_known_hosts(app, window.id);
        case GenerateKeyPair: return open(KeygenDialog());
        case NextTab: return app.workspace.cycle_tabs(window.id, 1);
        case PreviousTab: return app.workspace.cycle_tabs(window.id, -1);
        case SelectWindow: return bring_to_front(app, command.window);
        case KeyboardShortcuts: return open(HelpPage{HelpPage::Shortcuts{}});
        case LicenseAgreement: return open(HelpPage{HelpPage::LicenceAgreement{}});
        case ThirdPartyNotices:
            return open(HelpPage{HelpPage::Notices{third_party_notices(platform::program_path())}});
        case About: return open(HelpPage{HelpPage::About{}});
        default:
            // A tab named by the command wins over the active one: CloseTab from the context menu
            // of the third tab closes the third, even while the first is active. A menu or key
            // command that names none falls to the active tab, and in a window without one it does
            // nothing.
            if (const auto tab = command.tab ? command.tab : window.active_tab)
                run_tab_command(app, *tab, command);
    }
}

}  // namespace brisvane::app

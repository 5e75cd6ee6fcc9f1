#pragma once

// What a tab shows while it holds a session. session_events.cpp takes the session's events,
// session_screen.cpp draws the tab and session_dialogs.cpp its dialogs.

#include <deque>
#include <set>

#include "brisvane/session/session.hpp"
#include "session/prompt_dialog.hpp"
#include "session/terminal_view.hpp"
#include "session/transfer_notices.hpp"
#include "shell/dialogs.hpp"
#include "tools/forwards_window.hpp"
#include "tools/remote_browser.hpp"

namespace brisvane::app {

enum class ScreenState : std::uint8_t { Connecting, Connected, Ended };

/// The dialogs of one tab, in the order in which they lie on each other.
struct SessionDialogs {
    struct FilePaste {
        std::string text;
        ConfirmDialog question;
    };
    struct PasteRequest {
        std::uint64_t paste_id = 0;
        std::string preview;
    };

    /// About a changed or revoked host key.
    std::optional<MessageDialog> message;
    bool connection_info = false;
    std::optional<MessageDialog> log_message;
    std::vector<std::string> forward_errors;
    std::vector<std::string> open_forward_warnings;
    std::optional<ForwardsWindow> forwards;
    std::optional<RemoteBrowser> remote_browser;
    /// Of these two queues only the oldest is shown.
    std::deque<session::event::OverwriteQuestion> overwrite_questions;
    std::deque<PendingPrompt> prompts;
    std::optional<MessageDialog> paste_error;
    std::optional<FilePaste> file_paste;
    std::optional<PasteRequest> paste_request;

    [[nodiscard]] bool any_open() const { return has_news() || is_in_use() || !overwrite_questions.empty(); }
    /// Whether the tab should call for the user.
    [[nodiscard]] bool wants_attention() const {
        return (has_news() && !is_in_use()) || !overwrite_questions.empty();
    }

private:
    [[nodiscard]] bool has_news() const;
    [[nodiscard]] bool is_in_use() const { return connection_info || forwards || remote_browser; }
};

struct SessionScreen {
    SessionScreen(session::SessionHandle session, std::string_view label, bool is_telnet);

    session::SessionHandle handle;
    /// Directly or through a gateway: no remote files and no forwards.
    bool telnet;

    ScreenState state = ScreenState::Connecting;
    /// Whom it is connecting to, and later why it ended.
    std::string status;
    /// All that the server's banners said, while connecting.
    std::string banner;
    /// Known once connected, and kept after the end.
    std::optional<session::event::Connected> connection;
    /// Set by the remote side; empty for none.
    std::string title;
    /// The files that are being written.
    std::optional<Path> log_path;
    std::optional<Path> recording_path;
    /// Last listed in the browser, and where dropped files go; absent for the home folder.
    std::optional<std::string> remote_folder;
    /// The server's home folder, once a listing has shown it.
    std::optional<std::string> remote_home;
    /// The uploads whose end the remote files list has heard of.
    std::set<std::uint64_t> ended_uploads;

    TerminalView view;
    SessionDialogs dialogs;
    TransferNotices transfer_notices;
    bool end_notice_dismissed = false;
    std::set<std::uint64_t> warned_forwards;
};

/// Applies all that the session has reported, and gives the transfers that have just finished. Call it in
/// every frame for every session tab, shown or not.
std::vector<TransferNotice> poll_session_events(SessionScreen& screen, ui::Desktop& desktop);

/// What the user wants that only the window can do.
struct SessionScreenAction {
    struct Reconnect {};
    struct BackToConnections {};

    std::variant<Reconnect, BackToConnections, RemoteBrowser::Download, RemoteBrowser::Upload> value;
};

struct SessionScreenOptions {
    TerminalBackdrop backdrop;
    /// How long a finished transfer's notice stays; zero keeps it.
    std::chrono::seconds notice_time{};
    /// The terminal then takes no input, and the tab's own dialogs wait.
    bool window_dialog_open = false;
};

/// One frame of the tab, in `ui.available()`.
std::optional<SessionScreenAction> show_session_screen(ui::Ui& ui, SessionScreen& screen,
                                                       const TerminalFonts& fonts,
                                                       const SessionScreenOptions& options);

// The menus' commands. Each does nothing where it makes no sense.

/// Only while connected and without a dialog.
void send_paste(const SessionScreen& screen, std::string text);
void open_connection_details(SessionScreen& screen);
void open_forwards_window(SessionScreen& screen);
void open_remote_browser(SessionScreen& screen);
void open_log_message(SessionScreen& screen, std::string text);

/// One transfer for each path.
void queue_uploads(const SessionScreen& screen, std::span<const Path> files,
                   const std::string& remote_folder);
void queue_downloads(const SessionScreen& screen, std::span<const std::string> remote_paths,
                     const Path& folder);

}  // namespace brisvane::app

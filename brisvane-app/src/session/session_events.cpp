/*
 * Applies what a session reports to the state its screen is drawn from. Polling empties the event
 * queue without waiting, and each event becomes changed fields, a queued dialog or a clipboard
 * write. After that it looks at two lists shared through the session's handle: the forwards, to
 * warn once about each active one that reaches beyond loopback, and the transfers, to tell the
 * remote browser of ended uploads and to collect notices for the caller. The end of a session also
 * closes the dialogs that need a live one.
 */
#include "brisvane/base/match.hpp"
#include "brisvane/base/sanitize.hpp"
#include "brisvane/ui/window.hpp"
#include "session/paste_preview.hpp"
#include "session/session_screen.hpp"
#include "text/errors.hpp"
#include "text/forwards.hpp"
#include "text/session.hpp"

namespace brisvane::app {
namespace {

namespace event = session::event;
using session::LogKind;
using session::SessionEnd;

// The last handler takes every end that has none of its own and words it as a failed connection,
// so a new kind of end would land there too.
std::string end_text(const SessionEnd& end, bool telnet) {
    return match(
        end.value,
        [&](const SessionEnd::ShellClosed& shell) {
            return telnet ? text::HOST_CLOSED_CONNECTION.str()
                          : text::shell_exit_text(shell.exit_signal, shell.exit_status);
        },
        [](const SessionEnd::ConnectionEnded& ended) { return text::connection_closed_text(ended.reason); },
        [](SessionEnd::UnencryptedDeclined) { return text::TELNET_DECLINED.str(); },
        [](SessionEnd::UserDisconnected) { return text::DISCONNECTED.str(); },
        [](const auto& error) { return text::connect_failed_text(error); });
}

// Gives a dialog for two ends only, a revoked and a changed host key; the others have just the
// status text.
std::optional<MessageDialog> host_key_message(const SessionEnd& end) {
    const auto* error = std::get_if<ssh::SshError>(&end.value);
    if (!error) return std::nullopt;
    if (const auto* revoked = std::get_if<ssh::SshError::HostKeyRevoked>(&error->value)) {
        const auto& [host, port, type, fingerprint] = revoked->key;
        return MessageDialog{text::HOST_KEY_REVOKED_TITLE,
                             text::host_key_revoked_text(host, port, type, fingerprint)};
    }
    const auto* changed = std::get_if<ssh::SshError::HostKeyChanged>(&error->value);
    if (!changed) return std::nullopt;
    const auto& [host, port, type, fingerprint] = changed->key;
    MessageDialog message{text::HOST_KEY_CHANGED_TITLE,
                          text::host_key_changed_text(host, port, type, fingerprint),
                          {text::STORED_KEYS.str()},
                          text::HOST_KEY_CHANGED_NOTE.str()};
    // Each stored key gets a line with its file and line number, so that the user can find the
    // entry.
    for (const ssh::StoredHostKey& key : changed->stored) {
        message.lines.push_back(
            text::known_host_entry_text(key.key_type, key.fingerprint, display_path(key.file), key.line));
    }
    return message;
}

/// Messages that are still unread stay; whatever needs the session goes.
void end_session(SessionScreen& screen, const SessionEnd& end) {
    SessionDialogs& dialogs = screen.dialogs;
    dialogs.message = host_key_message(end);
    dialogs.connection_info = false;
    dialogs.forwards.reset();
    dialogs.remote_browser.reset();
    dialogs.overwrite_questions.clear();
    // Dropping the prompts declines those still open, since their reply senders go with them.
    dialogs.prompts.clear();
    dialogs.paste_request.reset();

    screen.state = ScreenState::Ended;
    screen.status = end_text(end, screen.telnet);
    screen.end_notice_dismissed = false;
    screen.title.clear();
    screen.log_path.reset();
    screen.recording_path.reset();
}

// Gives a reference, so that callers can set or clear the path in place.
std::optional<Path>& file_path(SessionScreen& screen, LogKind kind) {
    return kind == LogKind::TextLog ? screen.log_path : screen.recording_path;
}

void apply(SessionScreen& screen, ui::Desktop& desktop, session::SessionEvent& news) {
    SessionDialogs& dialogs = screen.dialogs;
    match(
        news, [&](event::Prompt& prompt) { dialogs.prompts.emplace_back(std::move(prompt.request)); },
        [&](const event::Banner& banner) { append_remote_text(screen.banner, banner.text); },
        [&](event::Connected& connected) {
            screen.state = ScreenState::Connected;
            screen.connection = std::move(connected);
            screen.banner.clear();
        },
        [&](event::Title& title) { screen.title = std::move(title.text); }, [](event::Bell) {},
        [&](const event::ClipboardStore& store) { desktop.set_clipboard(store.text); },
        [&](const event::ConfirmPaste& paste) {
            // Only the id and a preview are kept; the answer goes back with the id, not the text.
            dialogs.paste_request = {paste.paste_id, paste_preview(paste.text)};
        },
        [&](const event::LogStarted& started) { file_path(screen, started.kind) = started.path; },
        [&](const event::LogStopped& stopped) {
            // The path is cleared with or without an error, since the writing has ended; a message
            // opens only for an error.
            file_path(screen, stopped.kind).reset();
            if (!stopped.error) return;
            const auto wording = stopped.kind == LogKind::TextLog ? text::log_write_failed_text
                                                                  : text::recording_write_failed_text;
            open_log_message(screen, wording(display_path(stopped.path), text::error_text(*stopped.error)));
        },
        [&](const event::LogStartFailed& failed) {
            const auto wording = failed.kind == LogKind::TextLog ? text::log_start_failed_text
                                                                 : text::recording_start_failed_text;
            open_log_message(screen, wording(text::error_text(failed.error)));
        },
        [&](const event::ForwardFailed& failed) {
            // Failures are collected, so that several of them can share one dialog.
            dialogs.forward_errors.push_back(
                text::forward_not_started_text(describe(failed.spec), text::error_text(failed.error)));
        },
        [&](event::OverwriteQuestion& question) {
            dialogs.overwrite_questions.push_back(std::move(question));
        },
        [&](const event::HostKeyNotSaved& unsaved) {
            const auto& [host, port, type, fingerprint] = unsaved.key;
            dialogs.message = MessageDialog{text::HOST_KEY_NOT_SAVED_TITLE,
                                            text::host_key_not_saved_text(host, port, type, fingerprint,
                                                                          text::error_text(unsaved.error))};
        },
        [&](event::RemoteListing& listing) {
            // The folder is read before receive moves the result away. A listing asked for without
            // a path tells the home folder: an answer of /home/user then sets both remote_folder
            // and remote_home. A failed listing changes neither, but still reaches an open
            // browser.
            if (listing.result) screen.remote_folder = listing.result->path;
            if (listing.result && !listing.path) screen.remote_home = listing.result->path;
            if (dialogs.remote_browser) dialogs.remote_browser->receive(std::move(listing.result));
        },
        [&](const event::Ended& ended) { end_session(screen, ended.reason); });
}

void warn_of_open_forwards(SessionScreen& screen) {
    for (const ssh::ForwardStatus& forward : screen.handle.forwards->copy()) {
        // The insert comes last in the condition, so an id is recorded only when it is warned
        // about. A forward that is not active yet is looked at again in the next call, and one
        // already recorded gives no second warning.
        if (forward.state() == ssh::ForwardState::Active && forward.live.beyond_loopback &&
            screen.warned_forwards.insert(forward.id).second) {
            screen.dialogs.open_forward_warnings.push_back(text::open_forward_text(describe(forward.spec)));
        }
    }
}

/// The remote files list shows what an upload has put into its folder as soon as the upload ends.
void tell_of_ended_uploads(SessionScreen& screen, std::span<const session::TransferEntry> transfers) {
    // The list is in the order of its ids.
    std::erase_if(screen.ended_uploads, [&](std::uint64_t id) {
        // Ids whose transfers have left the list are forgotten, so that the set does not keep
        // growing.
        return !std::ranges::binary_search(transfers, id, {}, &session::TransferEntry::id);
    });
    for (const session::TransferEntry& entry : transfers) {
        const auto* upload = std::get_if<session::Upload>(&entry.request);
        // The insert succeeds once for an id, so later calls skip the upload. It runs before the
        // check for a browser: an upload that ended while none was open is not reported to one
        // opened later.
        if (!upload || !entry.is_finished() || !screen.ended_uploads.insert(entry.id).second) continue;
        if (!screen.dialogs.remote_browser) continue;
        // An empty folder is the home folder.
        screen.dialogs.remote_browser->upload_ended(upload->remote_folder.empty() ? screen.remote_home
                                                                                  : upload->remote_folder);
    }
}

}  // namespace

std::vector<TransferNotice> poll_session_events(SessionScreen& screen, ui::Desktop& desktop) {
    while (auto news = screen.handle.events.try_receive()) apply(screen, desktop, *news);
    warn_of_open_forwards(screen);
    // The locked list is held until the return, so both readers see the same state of it.
    const auto transfers = screen.handle.transfers->lock();
    tell_of_ended_uploads(screen, *transfers);
    return screen.transfer_notices.take_finished(*transfers);
}

}  // namespace brisvane::app

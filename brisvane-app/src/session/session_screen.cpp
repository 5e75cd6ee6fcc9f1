/*
 * Draws one frame of a session's tab and turns what the user does in it into session commands or
 * an action for the caller. The terminal comes first, then the corner notices, then the connecting
 * panel, and the tab's dialogs last. The parts share the SessionScreen, whose state decides which
 * of them appear and whether input reaches the session. Commands go straight to the session's
 * handle, while reconnecting and leaving are returned as an action.
 */
#include "session/session_screen.hpp"

#include "brisvane/base/match.hpp"
#include "brisvane/ui/widgets.hpp"
#include "session/file_drop.hpp"
#include "session/notice_corner.hpp"
#include "session/session_dialogs.hpp"
#include "session/transfer_card.hpp"
#include "text/common.hpp"
#include "text/session.hpp"

namespace brisvane::app {
namespace {

namespace command = session::command;
using Action = std::optional<SessionScreenAction>;

constexpr float CONNECTING_PANEL_WIDTH = 560;

// Events are collected while the view is drawn and forwarded afterwards. With takes_input false
// the view is still drawn, but disabled.
void show_terminal(ui::Ui& ui, SessionScreen& screen, const TerminalFonts& fonts,
                   const TerminalBackdrop& backdrop, bool takes_input) {
    std::vector<TerminalViewEvent> events;
    // The connecting panel floats over the terminal in this state, so the view is told before it
    // draws.
    screen.view.set_middle_taken(screen.state == ScreenState::Connecting);
    enabled_if(ui, takes_input,
               [&] { events = screen.view.show(ui, *screen.handle.terminal, fonts, backdrop); });
    // After the end the session hears nothing more, not even a new size.
    if (screen.state == ScreenState::Ended) return;
    for (TerminalViewEvent& event : events) {
        // A resize passes even while a dialog holds back the input. Otherwise the remote side
        // would go on working with the old size.
        if (takes_input || std::holds_alternative<command::Resize>(event)) {
            // Every alternative of the event is itself a session command, so one generic lambda
            // can send them all.
            match(event, [&](auto& order) { screen.handle.send(std::move(order)); });
        }
    }
}

void show_end_notice(ui::Ui& ui, SessionScreen& screen, Action& action) {
    // This runs only while the notice is not yet dismissed, so the assignment can set the flag but
    // never take a dismissal back.
    screen.end_notice_dismissed = notice_heading(ui, [&] { label(ui, screen.status, {.selectable = true}); });
    row(ui, [&] {
        if (primary_button(ui, text::RECONNECT)) action = {SessionScreenAction::Reconnect{}};
        if (button(ui, text::BACK_TO_CONNECTIONS)) action = {SessionScreenAction::BackToConnections{}};
    });
}

void show_transfer(ui::Ui& ui, SessionScreen& screen, const session::TransferEntry& entry) {
    const TransferCardAction action = transfer_card(ui, entry);
    if (action == TransferCardAction::Cancel) screen.handle.send(command::CancelTransfer{entry.id});
    if (action == TransferCardAction::Dismiss) screen.transfer_notices.dismiss(entry.id);
}

Action show_notices(ui::Ui& ui, SessionScreen& screen, ui::Rect terminal, std::chrono::seconds notice_time) {
    // The entries to show come back as pointers, so this list stays in a local that lives until
    // the cards are drawn.
    const auto transfers = screen.handle.transfers->copy();
    const auto shown = screen.transfer_notices.update(transfers, notice_time, ui.now());
    // Without a timed repaint, a notice whose time is up would stay on an idle window until
    // something else caused a frame.
    if (shown.expiry) ui.window().repaint_after(*shown.expiry - ui.now());
    const bool tells_end = screen.state == ScreenState::Ended && !screen.end_notice_dismissed;
    if (!tells_end && shown.entries.empty()) return std::nullopt;

    Action action;
    notice_corner(ui, terminal, [&] {
        if (tells_end) card(ui, [&] { show_end_notice(ui, screen, action); });
        for (const session::TransferEntry* entry : shown.entries) {
            // The cards hold the same widgets, and the transfer's id keeps those of one card apart
            // from those of the next.
            id_scope(ui, entry->id, [&] { card(ui, [&] { show_transfer(ui, screen, *entry); }); });
        }
    });
    return action;
}

void show_connecting_panel(ui::Ui& ui, const SessionScreen& screen, ui::Rect terminal) {
    floating(ui, "brisvane-connecting", {.width = CONNECTING_PANEL_WIDTH}, [&] {
        label(ui, screen.status);
        if (screen.banner.empty()) return;
        // A long banner scrolls instead of outgrowing the tab: over a terminal 600 points high it
        // gets at most 300.
        scroll_area(ui, "banner", {.max_height = terminal.height() / 2},
                    [&] { monospace_label(ui, screen.banner); });
    });
}

}  // namespace

SessionScreen::SessionScreen(session::SessionHandle session, std::string_view label, bool is_telnet)
    : handle(std::move(session)), telnet(is_telnet), status(text::connecting_text(label)) {}

Action show_session_screen(ui::Ui& ui, SessionScreen& screen, const TerminalFonts& fonts,
                           const SessionScreenOptions& options) {
    // Worked out once, before anything is drawn, so the terminal and the file drop go by the same
    // answer within a frame.
    const bool dialog_free = !options.window_dialog_open && !screen.dialogs.any_open();
    // Read before the terminal is drawn, because the notices and the connecting panel are placed
    // against this same area.
    const ui::Rect terminal = ui.available();
    show_terminal(ui, screen, fonts, options.backdrop, dialog_free && screen.state != ScreenState::Ended);
    Action action = show_notices(ui, screen, terminal, options.notice_time);
    if (dialog_free && screen.state == ScreenState::Connected) take_dropped_files(ui, screen);
    if (screen.state == ScreenState::Connecting) show_connecting_panel(ui, screen, terminal);
    if (options.window_dialog_open) return action;
    const Action from_dialog = show_session_dialogs(ui, screen);
    // One frame gives at most one action, and a dialog's goes before a notice's.
    return from_dialog ? from_dialog : action;
}

// Text that arrives at the wrong moment is dropped, not kept for later.
void send_paste(const SessionScreen& screen, std::string text) {
    if (text.empty() || screen.state != ScreenState::Connected || screen.dialogs.any_open()) return;
    screen.handle.send(command::Paste{std::move(text)});
}

void queue_uploads(const SessionScreen& screen, std::span<const Path> files,
                   const std::string& remote_folder) {
    for (const Path& file : files)
        screen.handle.send(command::StartTransfer{session::Upload{file, remote_folder}});
}

void queue_downloads(const SessionScreen& screen, std::span<const std::string> remote_paths,
                     const Path& folder) {
    for (const std::string& path : remote_paths)
        screen.handle.send(command::StartTransfer{session::Download{path, folder}});
}

}  // namespace brisvane::app

/*
 * Draws the open dialogs of one session and carries out what the user chooses in them. Their state
 * lives in screen.dialogs: event handling and the open functions fill it, while the show helpers
 * draw what is there, send commands through screen.handle and empty an entry once it is answered.
 * Transfers picked in the remote browser go back to the caller as an action instead. Prompts and
 * overwrite questions are worked off from the front, one at a time.
 */
#include "session/session_dialogs.hpp"

#include <fmt/format.h>

#include "brisvane/base/match.hpp"
#include "brisvane/ui/widgets.hpp"
#include "session/connection_details.hpp"
#include "session/transfer_card.hpp"
#include "text/forwards.hpp"
#include "text/session.hpp"

namespace brisvane::app {
namespace {

namespace command = session::command;

void show_message(ui::Ui& ui, std::optional<MessageDialog>& message) {
    if (message && message_dialog(ui, *message)) message.reset();
}

// Errors go before warnings. With two errors and one warning, the first dialog joins both errors;
// closing it clears them, and the next call shows the warning.
void show_forward_messages(ui::Ui& ui, SessionDialogs& dialogs) {
    const bool failures = !dialogs.forward_errors.empty();
    std::vector<std::string>& lines = failures ? dialogs.forward_errors : dialogs.open_forward_warnings;
    if (lines.empty()) return;
    const text::Text title = failures ? text::FORWARD_NOT_STARTED_TITLE : text::FORWARD_EXPOSED_TITLE;
    if (message_dialog(ui, {title, fmt::to_string(fmt::join(lines, "\n"))})) lines.clear();
}

void show_forwards(ui::Ui& ui, SessionScreen& screen) {
    std::optional<ForwardsWindow>& window = screen.dialogs.forwards;
    const auto request = window ? window->show(ui, screen.handle.forwards->copy()) : std::nullopt;
    if (!request) return;
    // Anything but Close is a command and goes to the session unchanged.
    match(
        *request, [&](ForwardsWindow::Close) { window.reset(); },
        [&](const auto& order) { screen.handle.send(order); });
}

std::optional<SessionScreenAction> show_remote_browser(ui::Ui& ui, SessionScreen& screen) {
    std::optional<RemoteBrowser>& browser = screen.dialogs.remote_browser;
    const auto request = browser ? browser->show(ui) : std::nullopt;
    std::optional<SessionScreenAction> action;
    if (request) {
        match(
            *request, [&](RemoteBrowser::Close) { browser.reset(); },
            [&](const command::ListRemoteFolder& list) { screen.handle.send(list); },
            [&](const auto& transfer) { action = {transfer}; });
    }
    return action;
}

void show_overwrite_question(ui::Ui& ui, SessionScreen& screen) {
    auto& questions = screen.dialogs.overwrite_questions;
    const auto answer = questions.empty() ? std::nullopt : overwrite_prompt(ui, questions.front().path);
    if (!answer) return;
    // The answer names its transfer by id and must be sent before the pop, which destroys the
    // question it reads from.
    screen.handle.send(command::AnswerOverwrite{questions.front().transfer_id, *answer});
    questions.pop_front();
}

void show_file_paste(ui::Ui& ui, SessionScreen& screen) {
    auto& paste = screen.dialogs.file_paste;
    const ConfirmOutcome outcome = paste ? confirm_dialog(ui, paste->question) : ConfirmOutcome::Open;
    if (outcome == ConfirmOutcome::Open) return;
    // The stored paste is emptied whatever the answer was, and its text is taken out in the same
    // step for the confirmed case.
    std::string text = std::exchange(paste, {})->text;
    if (outcome == ConfirmOutcome::Confirmed) send_paste(screen, std::move(text));
}

void show_paste_request(ui::Ui& ui, SessionScreen& screen) {
    auto& request = screen.dialogs.paste_request;
    const ConfirmOutcome outcome = request ? paste_confirmation(ui, request->preview) : ConfirmOutcome::Open;
    if (outcome == ConfirmOutcome::Open) return;
    // A refusal is sent too, with the id of the paste it belongs to; only a preview of the text is
    // kept here.
    screen.handle.send(command::PasteAnswer{request->paste_id, outcome == ConfirmOutcome::Confirmed});
    request.reset();
}

}  // namespace

bool SessionDialogs::has_news() const {
    return message || log_message || !forward_errors.empty() || !open_forward_warnings.empty() ||
           !prompts.empty() || paste_error || file_paste || paste_request;
}

std::optional<SessionScreenAction> show_session_dialogs(ui::Ui& ui, SessionScreen& screen) {
    SessionDialogs& dialogs = screen.dialogs;
    show_message(ui, dialogs.message);
    // value() would throw without a connection, but open_connection_details raises the flag only
    // when there is one.
    if (dialogs.connection_info)
        dialogs.connection_info = !connection_details_dialog(ui, screen.connection.value());
    show_message(ui, dialogs.log_message);
    show_forward_messages(ui, dialogs);
    show_forwards(ui, screen);
    const auto action = show_remote_browser(ui, screen);
    show_overwrite_question(ui, screen);
    // Popping destroys the prompt, which declines a question left without an answer. The next
    // prompt waits for the next call.
    if (!dialogs.prompts.empty() && dialogs.prompts.front().show(ui, screen.banner))
        dialogs.prompts.pop_front();
    show_message(ui, dialogs.paste_error);
    show_file_paste(ui, screen);
    show_paste_request(ui, screen);
    return action;
}

void open_connection_details(SessionScreen& screen) {
    screen.dialogs.connection_info = screen.connection.has_value();
}

void open_forwards_window(SessionScreen& screen) {
    // A window that is already open is kept, since emplace would replace it and lose its state.
    if (!screen.telnet && !screen.dialogs.forwards) screen.dialogs.forwards.emplace();
}

void open_remote_browser(SessionScreen& screen) {
    if (screen.telnet || screen.dialogs.remote_browser) return;
    screen.dialogs.remote_browser.emplace();
    // The folder may be absent, which asks for the home folder.
    screen.handle.send(command::ListRemoteFolder{screen.remote_folder});
}

void open_log_message(SessionScreen& screen, std::string text) {
    screen.dialogs.log_message = {text::LOG_MESSAGE_TITLE, std::move(text)};
}

}  // namespace brisvane::app

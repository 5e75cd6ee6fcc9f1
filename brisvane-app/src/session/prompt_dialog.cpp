/*
 * Shows one question of a connection as a modal dialog and sends the answer through the question's
 * own reply sender. The public show visits the stored request and picks the overload for its type.
 * Host key and Telnet questions go through ask_to_accept, passphrase and password through
 * ask_secret, and an interactive request draws a field for each of its questions. What is typed
 * stays in answers_ between calls until the user confirms. Once show has given true, the object is
 * spent.
 */
#include "session/prompt_dialog.hpp"

#include "brisvane/ui/widgets.hpp"
#include "shell/dialogs.hpp"
#include "text/common.hpp"
#include "text/session.hpp"

namespace brisvane::app {
namespace {

constexpr float DIALOG_WIDTH = 520;
constexpr std::size_t MAX_ANSWER_CHARACTERS = 256;
/// About ten lines of a banner; more scroll.
constexpr float BANNER_HEIGHT = 170;

// The content runs inside modal and leaves the pressed button in choice, which dialog_outcome then
// weighs together with the dismissal. The dialog id is the same for every prompt, so prompts are
// to be shown one at a time.
ConfirmOutcome prompt_modal(ui::Ui& ui, std::string_view title, ui::FunctionRef<ui::DialogChoice()> content) {
    auto choice = ui::DialogChoice::None;
    const bool dismissed =
        modal(ui, "brisvane-prompt-dialog", {title, DIALOG_WIDTH}, [&] { choice = content(); });
    return dialog_outcome(choice, dismissed);
}

/// Only the pointer can accept, so that keys meant for the terminal never trust a server.
bool ask_to_accept(ui::Ui& ui, std::string_view title, std::string_view question, const ui::TextStyle& style,
                   std::string_view accept, std::string_view decline, OneShotSender<bool>& reply) {
    const ConfirmOutcome outcome = prompt_modal(ui, title, [&] {
        // Only the question is in the scrolled area; the buttons are drawn after it and do not
        // scroll away with it.
        scroll_area(ui, "question", [&] { label(ui, question, {.style = style, .selectable = true}); });
        return dialog_buttons(ui, accept, decline, {.kind = ui::ButtonKind::Primary, .pointer_only = true});
    });
    if (outcome == ConfirmOutcome::Open) return false;
    // Closing the dialog in any way but accepting sends an explicit false.
    reply.send(outcome == ConfirmOutcome::Confirmed);
    return true;
}

/// What the server said before it asks, in room of its own that scrolls, so that a long banner moves no
/// button. It is marked as the server's, since it can say anything.
void server_banner(ui::Ui& ui, std::string_view banner) {
    if (banner.empty()) return;
    weak_label(ui, text::SERVER_BANNER);
    scroll_area(ui, "banner", {.max_height = BANNER_HEIGHT, .framed = true},
                [&] { monospace_label(ui, banner); });
}

/// Enter in the last one answers, in the others it does nothing.
void answer_field(ui::Ui& ui, std::string_view question, bool echo, Secret& answer, bool last = true) {
    label(ui, question);
    secret_field(ui, answer,
                 {.max_characters = MAX_ANSWER_CHARACTERS,
                  .auto_focus = true,
                  .echo = echo,
                  .enter_presses_primary = last});
}

ui::DialogChoice ok_or_cancel(ui::Ui& ui, ui::Content remarks = [] {}) {
    return dialog_button_row(ui, text::OK, {.kind = ui::ButtonKind::Primary}, remarks);
}

}  // namespace

PendingPrompt::PendingPrompt(session::PromptRequest request) : request_(std::move(request)) {
    // The request is read from the member, because the parameter has been moved from. Three
    // interactive questions give three answers and none gives an empty list; every other kind gets
    // one, so that ask_secret can use front().
    const auto* interactive = std::get_if<session::InteractivePrompt>(&request_);
    answers_.resize(interactive ? interactive->questions.prompts.size() : 1);
}

bool PendingPrompt::show(ui::Ui& ui, std::string_view banner) {
    // A new kind of request needs an overload of its own, or this call does not compile.
    return std::visit([&](auto& prompt) { return show(ui, banner, prompt); }, request_);
}

// The banner comes with the login, after the host key and never for Telnet.
bool PendingPrompt::show(ui::Ui& ui, std::string_view /*banner*/, session::HostKeyPrompt& prompt) {
    const ssh::PresentedHostKey& key = prompt.key;
    return ask_to_accept(ui, text::UNKNOWN_HOST_KEY_TITLE,
                         text::unknown_host_key_text(key.host, key.port, key.key_type, key.fingerprint),
                         ui::BODY_STYLE, text::ACCEPT_AND_SAVE, text::REJECT, prompt.reply);
}

bool PendingPrompt::show(ui::Ui& ui, std::string_view /*banner*/, session::UnencryptedPrompt& prompt) {
    return ask_to_accept(ui, text::TELNET_CONFIRM_TITLE, text::telnet_confirm_text(prompt.host, prompt.port),
                         ui::WARNING_STYLE, text::CONNECT_WITHOUT_ENCRYPTION, text::CANCEL, prompt.reply);
}

bool PendingPrompt::show(ui::Ui& ui, std::string_view banner, session::PassphrasePrompt& prompt) {
    return ask_secret(ui, text::PASSPHRASE_TITLE, banner,
                      text::passphrase_prompt_text(display_path(prompt.key_file)), prompt.attempt,
                      prompt.reply);
}

bool PendingPrompt::show(ui::Ui& ui, std::string_view banner, session::PasswordPrompt& prompt) {
    return ask_secret(ui, text::PASSWORD_TITLE, banner, text::password_prompt_text(prompt.user, prompt.host),
                      prompt.attempt, prompt.reply);
}

bool PendingPrompt::show(ui::Ui& ui, std::string_view banner, session::InteractivePrompt& prompt) {
    const ssh::InteractiveQuestions& questions = prompt.questions;
    const std::string_view title =
        questions.name.empty() ? text::AUTHENTICATION_TITLE.view() : questions.name;
    const ConfirmOutcome outcome = prompt_modal(ui, title, [&] {
        server_banner(ui, banner);
        scroll_area(ui, "questions", [&] {
            if (!questions.instruction.empty()) label(ui, questions.instruction, {.selectable = true});
            for (std::size_t at = 0; at < answers_.size(); ++at) {
                // With three questions only the one at index 2 is the last, so Enter in the first
                // two cannot send a half-filled form.
                answer_field(ui, questions.prompts[at].text, questions.prompts[at].echo, answers_[at],
                             at + 1 == answers_.size());
            }
        });
        return ok_or_cancel(ui);
    });
    // On cancel nothing is sent: the caller drops the prompt and the reply sender with it, which
    // declines the question.
    if (outcome == ConfirmOutcome::Confirmed) prompt.reply.send(std::move(answers_));
    return outcome != ConfirmOutcome::Open;
}

bool PendingPrompt::ask_secret(ui::Ui& ui, std::string_view title, std::string_view banner,
                               std::string_view label, unsigned attempt, OneShotSender<Secret>& reply) {
    const ConfirmOutcome outcome = prompt_modal(ui, title, [&] {
        server_banner(ui, banner);
        answer_field(ui, label, false, answers_.front());
        return ok_or_cancel(ui, [&] {
            // Attempt 1 shows no remark; attempt 2 and later ones do.
            if (attempt > 1) warning_label(ui, text::TRY_AGAIN);
        });
    });
    // The answer is moved out, so this prompt must not be shown again afterwards.
    if (outcome == ConfirmOutcome::Confirmed) reply.send(std::move(answers_.front()));
    return outcome != ConfirmOutcome::Open;
}

}  // namespace brisvane::app

/*
 * Carries each question to the user interface in an event that holds the sending end of a one-shot
 * channel, then suspends the asking task until an answer comes back through it. The questions
 * share one template, ask, while notices that need no answer are only sent.
 */
#pragma once

#include "brisvane/base/sanitize.hpp"
#include "outbox.hpp"

namespace brisvane::session {

/// Puts a connection's questions to the user as events, and waits for the answers.
class EventPrompter final : public ssh::Prompter {
public:
    explicit EventPrompter(Outbox outbox) : outbox_(std::move(outbox)) {}

    Task<bool> confirm_unknown_host_key(ssh::PresentedHostKey key) override {
        // No answer counts as a refusal, because an empty optional does not equal true.
        co_return co_await ask<bool>(HostKeyPrompt{std::move(key)}) == true;
    }

    Task<> warn_host_key_not_saved(ssh::PresentedHostKey key, ssh::KnownHostsError error) override {
        return outbox_.send(event::HostKeyNotSaved{std::move(key), std::move(error)});
    }

    Task<> show_banner(std::string text) override {
        // Must come before the send, which moves the text away.
        append_remote_text(banner_, text);
        return outbox_.send(event::Banner{std::move(text)});
    }

    /// All that the server's banners said.
    [[nodiscard]] const std::string& banner() const { return banner_; }

    Task<std::optional<Secret>> ask_passphrase(Path key_file, unsigned attempt) override {
        return ask<Secret>(PassphrasePrompt{std::move(key_file), attempt});
    }

    Task<std::optional<Secret>> ask_password(std::string user, std::string host, unsigned attempt) override {
        return ask<Secret>(PasswordPrompt{std::move(user), std::move(host), attempt});
    }

    Task<std::optional<std::vector<Secret>>> ask_keyboard_interactive(
        ssh::InteractiveQuestions questions) override {
        return ask<std::vector<Secret>>(InteractivePrompt{std::move(questions)});
    }

    // Not part of ssh::Prompter, so a caller needs an EventPrompter itself.
    Task<bool> confirm_unencrypted(std::string host, std::uint16_t port) {
        co_return co_await ask<bool>(UnencryptedPrompt{std::move(host), port}) == true;
    }

private:
    template <class Answer, class Question>
    Task<std::optional<Answer>> ask(Question question) {
        // Each question gets its own channel, so answers cannot be mixed up. An empty result means
        // that no answer was given.
        auto [reply, answer] = one_shot_channel<Answer>();
        // The reply end has to be in place before the question is moved into the event.
        question.reply = std::move(reply);
        co_await outbox_.send(event::Prompt{std::move(question)});
        co_return co_await answer.receive();
    }

    Outbox outbox_;
    std::string banner_;
};

}  // namespace brisvane::session

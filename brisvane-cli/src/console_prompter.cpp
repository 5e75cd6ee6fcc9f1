/*
 * Puts the questions of an SSH connection to the user on the console and hands back the answers.
 * Reading the console blocks, so the questions and the banner run as blocking jobs that own their
 * arguments; the warning about an unsaved key is printed directly. A question that can't be shown
 * or answered comes back as false or as an empty optional, so callers need not tell a missing
 * console from a user who gave up.
 */
#include "console_prompter.hpp"

#include <utility>

#include <fmt/core.h>

#include "brisvane/base/async/blocking.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/ssh/client.hpp"
#include "messages.hpp"
#include "terminal/prompt.hpp"

namespace brisvane::cli {
namespace {

// The port shows only when it isn't the default: web stays web, but on port 2222 it reads
// [web]:2222.
std::string host_of(const ssh::PresentedHostKey& key) {
    return key.port == ssh::DEFAULT_SSH_PORT ? key.host : fmt::format("[{}]:{}", key.host, key.port);
}

bool confirm_host_key(const ssh::PresentedHostKey& key) {
    const std::string host = host_of(key);
    const std::string message = fmt::format(
        "The authenticity of host '{}' can't be established.\n"
        "{} key fingerprint is {}.\n"
        "The key will be saved to brisvane's known hosts if you continue.\n"
        "(The server disconnects if no answer is given within its login grace time, 120 seconds by "
        "default.)\n",
        host, key.key_type, key.fingerprint);
    // A user who can't see the fingerprint can't judge the key, so this counts as a no.
    if (!show_console_message(message)) return false;

    for (;;) {
        const auto answer = read_console_choice("Are you sure you want to continue connecting (yes/no)? ");
        if (answer == "yes") return true;
        // No answer has to end the loop too, or a closed console would be asked for ever. Anything
        // but a full yes or no is asked again.
        if (!answer || answer == "no") return false;
        (void)show_console_message("Please type 'yes' or 'no'.\n");
    }
}

std::optional<Secret> read_answer(std::string_view prompt, Echo echo) {
    // A failed read and a cancelled one both become an empty optional.
    return read_console_prompt(prompt, echo).value_or(std::nullopt);
}

Task<std::optional<Secret>> ask_secret(std::string prompt) {
    // The job owns the prompt, since it may still be running after the wait for it was cancelled.
    return run_blocking([prompt = std::move(prompt)] { return read_answer(prompt, Echo::Off); });
}

std::optional<std::vector<Secret>> read_answers(const ssh::InteractiveQuestions& questions) {
    for (const std::string& heading : {questions.name, questions.instruction}) {
        // Blank headings are passed over; others are shown as they came, not trimmed.
        if (!trim(heading).empty() && !show_console_message(heading + '\n')) return std::nullopt;
    }
    std::vector<Secret> answers;
    for (const auto& prompt : questions.prompts) {
        std::optional<Secret> answer = read_answer(prompt.text, prompt.echo ? Echo::On : Echo::Off);
        // One missing answer drops those already given, so a returned list matches the prompts in
        // number and order. With no prompts it is empty, which is not a cancel.
        if (!answer) return std::nullopt;
        answers.push_back(std::move(*answer));
    }
    return answers;
}

}  // namespace

Task<bool> ConsolePrompter::confirm_unknown_host_key(ssh::PresentedHostKey key) {
    return run_blocking([key = std::move(key)] { return confirm_host_key(key); });
}

Task<> ConsolePrompter::warn_host_key_not_saved(ssh::PresentedHostKey key, ssh::KnownHostsError error) {
    print_message(fmt::format(
        "warning: the {} key of '{}' is trusted for this connection, but it was not saved, so the next "
        "connection asks again: {}",
        key.key_type, host_of(key), describe(error)));
    co_return;
}

Task<> ConsolePrompter::show_banner(std::string text) {
    return run_blocking([text = std::move(text)] { (void)show_console_message(text); });
}

Task<std::optional<Secret>> ConsolePrompter::ask_passphrase(Path key_file, unsigned attempt) {
    // Attempts count from 1, so the note about a wrong passphrase appears from the second on.
    return ask_secret(fmt::format("{}Enter passphrase for key '{}': ",
                                  attempt > 1 ? "Wrong passphrase. " : "", display_path(key_file)));
}

Task<std::optional<Secret>> ConsolePrompter::ask_password(std::string user, std::string host,
                                                          unsigned attempt) {
    return ask_secret(fmt::format(
        "{}{}@{}'s password: ", attempt > 1 ? "Permission denied, please try again.\n" : "", user, host));
}

Task<std::optional<std::vector<Secret>>> ConsolePrompter::ask_keyboard_interactive(
    ssh::InteractiveQuestions questions) {
    return run_blocking([questions = std::move(questions)] { return read_answers(questions); });
}

}  // namespace brisvane::cli

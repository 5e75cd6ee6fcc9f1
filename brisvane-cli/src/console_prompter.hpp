#pragma once

#include "brisvane/ssh/prompter.hpp"

namespace brisvane::cli {

/// Asks a connection's questions on the console. Without a console, each of them counts as cancelled.
class ConsolePrompter final : public ssh::Prompter {
public:
    Task<bool> confirm_unknown_host_key(ssh::PresentedHostKey key) override;
    Task<> warn_host_key_not_saved(ssh::PresentedHostKey key, ssh::KnownHostsError error) override;
    Task<> show_banner(std::string text) override;
    Task<std::optional<Secret>> ask_passphrase(Path key_file, unsigned attempt) override;
    Task<std::optional<Secret>> ask_password(std::string user, std::string host, unsigned attempt) override;
    Task<std::optional<std::vector<Secret>>> ask_keyboard_interactive(
        ssh::InteractiveQuestions questions) override;
};

}  // namespace brisvane::cli

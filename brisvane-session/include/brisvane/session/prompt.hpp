#pragma once

// What a connection asks the user. Dropping a question unanswered declines it, and a question whose `reply`
// is closed has been withdrawn.

#include <variant>
#include <vector>

#include "brisvane/base/async/channel.hpp"
#include "brisvane/ssh/prompter.hpp"

namespace brisvane::session {

struct HostKeyPrompt {
    ssh::PresentedHostKey key;
    /// Whether to trust and store the key.
    OneShotSender<bool> reply;
};

struct PassphrasePrompt {
    Path key_file;
    /// From 1.
    unsigned attempt = 1;
    OneShotSender<Secret> reply;
};

struct PasswordPrompt {
    std::string user;
    std::string host;
    unsigned attempt = 1;
    OneShotSender<Secret> reply;
};

struct InteractivePrompt {
    ssh::InteractiveQuestions questions;
    /// One answer for each prompt.
    OneShotSender<std::vector<Secret>> reply;
};

struct UnencryptedPrompt {
    std::string host;
    std::uint16_t port = 0;
    /// Whether to connect over Telnet all the same.
    OneShotSender<bool> reply;
};

using PromptRequest =
    std::variant<HostKeyPrompt, PassphrasePrompt, PasswordPrompt, InteractivePrompt, UnencryptedPrompt>;

}  // namespace brisvane::session

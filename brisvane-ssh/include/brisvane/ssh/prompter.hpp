#pragma once

#include <optional>
#include <string>
#include <vector>

#include "brisvane/base/async/task.hpp"
#include "brisvane/base/path.hpp"
#include "brisvane/base/secret.hpp"
#include "brisvane/ssh/error.hpp"

namespace brisvane::ssh {

/// One round of keyboard-interactive authentication. Its texts are safe to show.
struct InteractiveQuestions {
    struct Prompt {
        std::string text;
        /// Whether the answer may be shown while it is typed.
        bool echo = false;
    };

    std::string name;
    /// May have several lines.
    std::string instruction;
    /// Never empty.
    std::vector<Prompt> prompts;
};

/// How a connection that is being made asks the user. It asks one thing at a time and waits without a time
/// limit. No answer means cancelled; an empty secret is an answer. Attempts count from 1.
class Prompter {
public:
    virtual ~Prompter() = default;

    /// Whether to trust and store the key of a host that no known hosts file names.
    virtual Task<bool> confirm_unknown_host_key(PresentedHostKey key) = 0;
    /// The key that the user trusted could not be stored, because another program kept the known hosts file
    /// locked; the connection goes on, and the next one asks again.
    virtual Task<> warn_host_key_not_saved(PresentedHostKey key, KnownHostsError error) = 0;
    /// Shows the server's notice, which is safe to show and not blank.
    virtual Task<> show_banner(std::string text) = 0;
    /// `key_file` is the path as configured.
    virtual Task<std::optional<Secret>> ask_passphrase(Path key_file, unsigned attempt) = 0;
    virtual Task<std::optional<Secret>> ask_password(std::string user, std::string host,
                                                     unsigned attempt) = 0;
    /// One answer for each prompt, in their order.
    virtual Task<std::optional<std::vector<Secret>>> ask_keyboard_interactive(
        InteractiveQuestions questions) = 0;
};

}  // namespace brisvane::ssh

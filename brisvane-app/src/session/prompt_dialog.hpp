#pragma once

#include <vector>

#include "brisvane/session/prompt.hpp"
#include "brisvane/ui/ui.hpp"

namespace brisvane::app {

/// A connection's question with what has been typed for it. Dropping it declines the question and wipes the
/// answers.
class PendingPrompt {
public:
    explicit PendingPrompt(session::PromptRequest request);

    /// True once the user has answered or declined, after which it is to be dropped. `banner` is what the
    /// server has said at the login so far, which the questions of the login show above their fields.
    bool show(ui::Ui& ui, std::string_view banner = {});

private:
    bool show(ui::Ui& ui, std::string_view banner, session::HostKeyPrompt& prompt);
    bool show(ui::Ui& ui, std::string_view banner, session::UnencryptedPrompt& prompt);
    bool show(ui::Ui& ui, std::string_view banner, session::PassphrasePrompt& prompt);
    bool show(ui::Ui& ui, std::string_view banner, session::PasswordPrompt& prompt);
    bool show(ui::Ui& ui, std::string_view banner, session::InteractivePrompt& prompt);
    bool ask_secret(ui::Ui& ui, std::string_view title, std::string_view banner, std::string_view label,
                    unsigned attempt, OneShotSender<Secret>& reply);

    session::PromptRequest request_;
    /// One for each field.
    std::vector<Secret> answers_;
};

}  // namespace brisvane::app

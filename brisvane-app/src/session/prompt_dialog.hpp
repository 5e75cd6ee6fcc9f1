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

    /// True once the user has answered or declined, after which it is to be dropped.
    bool show(ui::Ui& ui);

private:
    bool show(ui::Ui& ui, session::HostKeyPrompt& prompt);
    bool show(ui::Ui& ui, session::UnencryptedPrompt& prompt);
    bool show(ui::Ui& ui, session::PassphrasePrompt& prompt);
    bool show(ui::Ui& ui, session::PasswordPrompt& prompt);
    bool show(ui::Ui& ui, session::InteractivePrompt& prompt);
    bool ask_secret(ui::Ui& ui, std::string_view title, std::string_view label, unsigned attempt,
                    OneShotSender<Secret>& reply);

    session::PromptRequest request_;
    /// One for each field.
    std::vector<Secret> answers_;
};

}  // namespace brisvane::app

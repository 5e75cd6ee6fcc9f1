#pragma once

#include <string>

#include "session/terminal_actions.hpp"

namespace brisvane::app {

/// Turns keys, text and the input method's work into a terminal's input. All keys go to the remote side,
/// except the shortcuts for the clipboard and the scrollback.
class TerminalKeyboard {
public:
    /// False for an event that is not the keyboard's.
    bool handle(const ui::Event& event, const term::InputModes& modes, TerminalActions& actions);
    /// Reports a change, if the remote application wants to know. Losing the focus ends a composition.
    void set_focused(bool focused, const term::InputModes& modes, TerminalActions& actions);

    /// What the input method has composed so far. While there is any, the keys are its own.
    [[nodiscard]] const std::string& preedit() const { return preedit_; }

private:
    std::string preedit_;
    bool focused_ = false;
};

}  // namespace brisvane::app

#pragma once

#include "session/session_screen.hpp"

namespace brisvane::app {

/// Shows the tab's open dialogs and sends their answers to the session.
std::optional<SessionScreenAction> show_session_dialogs(ui::Ui& ui, SessionScreen& screen);

}  // namespace brisvane::app

#pragma once

#include "session/session_screen.hpp"

namespace brisvane::app {

/// Uploads the files dropped in this frame or, with Shift or over Telnet, pastes their text. While files are
/// dragged over the window it says where they would go.
void take_dropped_files(ui::Ui& ui, SessionScreen& screen);

}  // namespace brisvane::app

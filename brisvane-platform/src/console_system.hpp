#pragma once

// What each system supplies for the console code that both share.

#include "brisvane/platform/console.hpp"

namespace brisvane::platform {

/// Saves the console's modes and changes them. A failure may leave some to be restored.
IoResult<void> apply_console_mode(ConsoleMode mode);

/// Puts the saved modes back, if there are any. It takes no lock, so a dying process may call it.
void restore_console_mode();

/// Has crashes and fatal signals call `restore_console_mode` first.
void restore_console_mode_on_death();

inline IoError terminal_size_not_available() {
    return {IoErrorKind::Other, "the terminal size is not available"};
}

}  // namespace brisvane::platform

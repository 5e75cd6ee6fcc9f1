#include "brisvane/platform/console.hpp"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "console_system.hpp"

namespace brisvane::platform {
namespace {

std::atomic<bool> guard_exists = false;

}  // namespace

IoResult<ConsoleModeGuard> ConsoleModeGuard::enter(ConsoleMode mode) {
    static std::once_flag hooks;
    std::call_once(hooks, [] {
        restore_console_mode_on_death();
        // A question that nobody answers is left behind on its thread, with its guard.
        std::atexit(restore_console_mode);
    });

    if (guard_exists.exchange(true)) {
        return fail(IoError{IoErrorKind::AlreadyExists, "the terminal is already in raw mode"});
    }
    ConsoleModeGuard guard;
    BRISVANE_TRY(apply_console_mode(mode));
    return guard;
}

ConsoleModeGuard::~ConsoleModeGuard() {
    if (!holds_) return;
    restore_console_mode();
    guard_exists = false;
}

void exit_at_once(int status) {
    restore_console_mode();
    std::_Exit(status);
}

}  // namespace brisvane::platform

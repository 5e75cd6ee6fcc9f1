#pragma once

// What the user does at the console, as channels that tasks can wait on.

#include <cstdint>
#include <string>
#include <variant>

#include "brisvane/base/async/channel.hpp"
#include "brisvane/platform/console.hpp"

namespace brisvane::platform {

struct ConsoleEvent {
    /// What was typed or pasted; special keys come as their escape sequences.
    struct Input {
        std::string bytes;
    };
    struct Resize {
        TerminalSize size;
    };
    /// Ctrl+Break, which only Windows has.
    struct Break {};
    /// Nothing more can be read.
    struct Failed {
        IoError error;
    };

    std::variant<Input, Resize, Break, Failed> value;
};

/// Starts the thread that reads standard input in `ConsoleMode::Raw`. Call it once, from a task. The thread
/// waits while the channel is full, and closes it when the terminal has gone away.
IoResult<Receiver<ConsoleEvent>> spawn_console_input_thread();

struct Interrupt {
    enum class Cause : std::uint8_t {
        /// Typed at the console, which has echoed it.
        CtrlC,
        /// SIGTERM.
        Terminate,
        /// SIGHUP: the terminal has gone. It may come more than once for one hang-up.
        HangUp,
    };

    Cause cause = Cause::CtrlC;
};

/// From now on Ctrl+C arrives on this channel instead of ending the process, and so do the system's requests
/// that a program end which has nothing to save: SIGTERM, and SIGHUP when its terminal has gone. Windows ends
/// the program on a closed console or a logoff as it does by default. Call it once.
IoResult<Receiver<Interrupt>> listen_for_interrupts();

}  // namespace brisvane::platform

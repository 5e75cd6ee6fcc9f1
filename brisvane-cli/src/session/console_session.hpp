#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "brisvane/base/async/task.hpp"
#include "brisvane/base/bytes.hpp"
#include "brisvane/platform/console.hpp"
#include "session/escape_scanner.hpp"
#include "session/session_end.hpp"

namespace brisvane::cli {

/// The other end of an interactive session: an SSH shell or a Telnet server. Only `receive` tells of its end,
/// after all of its output, so that nothing received is lost to a failed send.
class Remote {
public:
    virtual ~Remote() = default;

    /// The next output, valid until the next call, or how the session ended.
    virtual Task<std::variant<ByteView, SessionEnd>> receive() = 0;

    /// Queues what was typed, waiting while too much is queued.
    virtual Task<> send(EscapeScan typed) = 0;

    /// Waits until what was queued has gone out.
    virtual Task<> flush() = 0;

    virtual void resize(platform::TerminalSize size) = 0;

    /// Nothing more will be typed.
    virtual void end_input() = 0;
};

/// Starts the other end for a terminal of this size, or says why it cannot.
using RemoteOpener =
    std::function<Task<Result<std::unique_ptr<Remote>, std::string>>(platform::TerminalSize)>;

/// Joins the console, in raw mode, to the other end until the session is over. The console is restored by
/// then.
Task<SessionEnd> run_console_session(RemoteOpener open_remote, EscapeScanner::Breaks breaks);

}  // namespace brisvane::cli

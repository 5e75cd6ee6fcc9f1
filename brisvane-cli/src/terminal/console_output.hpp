#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "brisvane/base/io_error.hpp"

namespace brisvane::cli {

/// Passes on output that is cut anywhere as whole, valid UTF-8, which is all that a Windows console takes,
/// and with no escape sequence cut in two, which a console that reads each write on its own would show as
/// text.
class ConsoleOutput {
public:
    using Sink = std::move_only_function<IoResult<void>(std::string_view)>;

    /// Writes to standard output.
    ConsoleOutput();
    explicit ConsoleOutput(Sink sink);

    /// Writes the chunk in one piece, with U+FFFD for what is invalid. An unfinished character or escape
    /// sequence waits for the next chunk.
    IoResult<void> write(std::string_view chunk);

    /// Writes U+FFFD for a character that is still unfinished, and drops an unfinished escape sequence.
    IoResult<void> finish();

    /// Starts a new line when the output left text on the cursor's line, so that what follows has a line
    /// of its own.
    IoResult<void> end_line();

private:
    IoResult<void> pass_on(std::string_view text);

    Sink sink_;
    std::string pending_;
    bool mid_line_ = false;
};

}  // namespace brisvane::cli

#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "brisvane/base/io_error.hpp"

namespace brisvane::cli {

/// Passes on output that is cut anywhere as whole, valid UTF-8, which is all that a Windows console takes.
class Utf8Output {
public:
    using Sink = std::move_only_function<IoResult<void>(std::string_view)>;

    /// Writes to standard output.
    Utf8Output();
    explicit Utf8Output(Sink sink);

    /// Writes the chunk in one piece, with U+FFFD for what is invalid. An unfinished character waits.
    IoResult<void> write(std::string_view chunk);

    /// Writes U+FFFD for a character that is still unfinished.
    IoResult<void> finish();

private:
    Sink sink_;
    std::string pending_;
};

}  // namespace brisvane::cli

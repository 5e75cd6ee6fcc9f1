#pragma once

// A settings file may hold what its owner would not paste into a bug report, so no message repeats its
// values.

#include <string>
#include <string_view>

namespace brisvane::config {

/// The trimmed lines of the text that are not empty, joined by "; ".
std::string one_line_message(std::string_view text);

/// The message with "<redacted>" for each value that it quotes. A value that is never closed takes the rest
/// of the message with it.
std::string redact_error_values(std::string_view text);

}  // namespace brisvane::config

#pragma once

// Questions on the console itself, wherever the standard streams lead. They block, so a task asks them on the
// blocking pool, and only while no console input thread runs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "brisvane/base/io_error.hpp"
#include "brisvane/base/secret.hpp"

namespace brisvane::cli {

/// Whether standard input and output are both terminals.
bool is_interactive();

/// The text without controls other than TAB and LF.
std::string clean_prompt_text(std::string_view text);

/// Shows the cleaned text on the console.
IoResult<void> show_console_message(std::string_view text);

enum class Echo : std::uint8_t { Off, On };

/// Shows the cleaned prompt and reads a line; nothing when the user cancels.
IoResult<std::optional<Secret>> read_console_prompt(std::string_view prompt, Echo echo);

/// The same for an answer that is no secret.
IoResult<std::optional<std::string>> read_console_line(std::string_view prompt);

/// The answer, trimmed and in lower case; nothing when the user cancels or cannot be asked.
std::optional<std::string> read_console_choice(std::string_view prompt);

}  // namespace brisvane::cli

#pragma once

// The program's own lines. A line that cannot be written is lost: there is nowhere else to report it.

#include <string_view>

#include "command.hpp"

namespace brisvane::cli {

/// Writes the text as it stands to standard output.
void print_output(std::string_view text);

/// Writes the text as it stands to standard error. Not for anything that a server can influence.
void print_error_text(std::string_view text);

/// Writes a line to standard error, without whatever a server could misuse in it.
void print_error_line(std::string_view line);

/// `print_error_line` after the program's name.
void print_message(std::string_view message);

/// A console in its usual mode echoes Ctrl+C as "^C" where its cursor stands, after a progress line or at the
/// start of a line. Clearing that row lets what follows, a message or the shell's prompt, start a line of its
/// own.
void clear_interrupt_echo();

/// Reports a bad command line.
ExitStatus print_usage_error(std::string_view message);

/// Reports the failure of a command that talks to no server.
ExitStatus print_local_failure(std::string_view message);

}  // namespace brisvane::cli

/*
 * Sends the program's text to the standard streams, with the functions for lines and messages
 * built on print_error_text.
 */
#include "messages.hpp"

#include <fmt/core.h>

#include "brisvane/base/sanitize.hpp"
#include "brisvane/platform/console.hpp"

namespace brisvane::cli {

void print_output(std::string_view text) {
    (void)platform::write_standard_stream(platform::StandardStream::Output, text);
}

void print_error_text(std::string_view text) {
    (void)platform::write_standard_stream(platform::StandardStream::Error, text);
}

void print_error_line(std::string_view line) {
    // The line break is added after the cleaning, so it is not part of the text that gets cleaned.
    print_error_text(sanitize_remote_text(line) + '\n');
}

void print_message(std::string_view message) {
    print_error_line(fmt::format("brisvane-cli: {}", message));
}

void clear_interrupt_echo() {
    platform::clear_terminal_row(platform::StandardStream::Error);
}

// Returns the status along with printing, so that a caller can report and leave in one statement.
ExitStatus print_usage_error(std::string_view message) {
    print_error_text(fmt::format("error: {}\nRun 'brisvane-cli help' for usage.\n", message));
    return STATUS_USAGE;
}

ExitStatus print_local_failure(std::string_view message) {
    print_error_text(fmt::format("brisvane-cli: {}\n", message));
    return STATUS_FAILURE;
}

}  // namespace brisvane::cli

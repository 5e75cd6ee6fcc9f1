#pragma once

// The standard streams, and the console (or terminal) that the process runs in. Every call blocks.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "brisvane/base/io_error.hpp"

namespace brisvane::platform {

enum class StandardStream : std::uint8_t { Input, Output, Error };

/// Whether the stream is a console, or on Windows the pipe of a Cygwin or MSYS pseudo-terminal.
bool is_terminal(StandardStream stream);

/// Writes all of a UTF-8 text to standard output or error, unbuffered and with its line ends as they are.
IoResult<void> write_standard_stream(StandardStream stream, std::string_view text);

/// Writes UTF-8 to the console wherever the standard streams lead; without a console, to standard error.
IoResult<void> write_console_text(std::string_view text);

/// Blanks the row of the terminal that the cursor is on, whatever was written or echoed there, and puts the
/// cursor at its start. A stream that is no terminal is left alone.
void clear_terminal_row(StandardStream stream);

/// Makes writing to a pipe that nobody reads an error rather than the end of the process.
void survive_broken_pipes();

/// Lets go of a console window that the system opened for this process alone, as it does for a console
/// program started from the desktop, so that a windowed program is not shown beside a window of text that
/// ends it when closed. A console that another process shares is kept. Tells whether it let go.
bool release_console_of_its_own();

/// Restores the console and ends the process, without waiting for its other threads.
[[noreturn]] void exit_at_once(int status);

struct TerminalSize {
    std::uint16_t columns = 0;
    std::uint16_t rows = 0;

    bool operator==(const TerminalSize&) const = default;
};

/// The size of the console's window, in cells.
IoResult<TerminalSize> terminal_size();

enum class ConsoleMode : std::uint8_t {
    /// For a remote session on the standard streams: every key is input, and output passes unchanged.
    Raw,
    /// For a question on the console itself: keys come one by one without echo, Ctrl+C among them.
    Prompt,
    /// For a recording on standard output: its escape sequences take effect.
    Playback,
};

/// Holds the console in a mode. The old one comes back when the guard is dropped, and also when the process
/// exits, crashes or is ended by a signal that it could catch.
class [[nodiscard]] ConsoleModeGuard {
public:
    /// Fails, changing nothing, without a console and while another guard exists.
    static IoResult<ConsoleModeGuard> enter(ConsoleMode mode);

    ConsoleModeGuard(ConsoleModeGuard&& other) noexcept : holds_(std::exchange(other.holds_, false)) {}
    ConsoleModeGuard& operator=(ConsoleModeGuard&&) = delete;
    ~ConsoleModeGuard();

private:
    ConsoleModeGuard() = default;

    bool holds_ = true;
};

/// The console's keyboard in `ConsoleMode::Prompt`. It never reads a redirected standard input.
class PromptKeyboard {
public:
    static IoResult<PromptKeyboard> open();

    PromptKeyboard(PromptKeyboard&&) noexcept;
    ~PromptKeyboard();

    /// Waits for the next character. Keys that type none, such as the arrows, are passed over.
    IoResult<char32_t> read_character();

private:
    struct Device;

    PromptKeyboard(std::unique_ptr<Device> device, ConsoleModeGuard mode);

    std::unique_ptr<Device> device_;
    ConsoleModeGuard mode_;
};

}  // namespace brisvane::platform

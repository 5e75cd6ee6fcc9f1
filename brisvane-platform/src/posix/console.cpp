/*
 * Writes to the standard streams and the controlling terminal, switches terminal modes and reads
 * typed characters for a prompt. `apply_console_mode` saves the terminal's settings before it
 * changes them, and `restore_console_mode` puts them back from the same two globals, whether the
 * program calls it or the signal handler that `restore_console_mode_on_death` installs.
 * `PromptKeyboard::open` finds the terminal and enters the prompt mode; `read_character` then
 * builds characters from single bytes and skips the sequences of special keys.
 */
#include "brisvane/platform/console.hpp"

#include <atomic>
#include <csignal>
#include <string>
#include <tuple>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "brisvane/base/utf8.hpp"
#include "console_system.hpp"
#include "posix/signals.hpp"
#include "posix/system.hpp"

namespace brisvane::platform {
namespace {

constexpr char ESCAPE = '\x1B';

/// The terminal whose mode is changed, or -1. It is set only once `saved_mode` is whole.
std::atomic<int> changed_terminal = -1;
termios saved_mode;

int descriptor_of(StandardStream stream) {
    if (stream == StandardStream::Input) return STDIN_FILENO;
    return stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO;
}

/// Open for as long as the process lives, so that a signal handler can always use it.
IoResult<int> controlling_terminal() {
    static const auto TERMINAL =
        system_call([] { return ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY); });
    return TERMINAL;
}

// Also true when the other end has hung up, so that the read or write that follows reports it.
// Zero milliseconds only looks, and a negative number waits without limit.
bool is_ready(int descriptor, short events, int milliseconds) {
    pollfd wanted{descriptor, events, 0};
    return ::poll(&wanted, 1, milliseconds) > 0;
}

IoResult<void> write_all(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const auto written = system_call([&] { return ::write(descriptor, text.data(), text.size()); });
        // Another program may have left a shared terminal or pipe non-blocking.
        if (!written && written.error().os_code == EAGAIN) {
            is_ready(descriptor, POLLOUT, -1);
        } else {
            // One write may take only a part: if 3 of 10 bytes went out, the next round sends the
            // other 7.
            text.remove_prefix(BRISVANE_TRY(written));
        }
    }
    return {};
}

termios in_mode(termios settings, ConsoleMode mode) {
    if (mode == ConsoleMode::Raw) ::cfmakeraw(&settings);
    if (mode == ConsoleMode::Prompt) {
        // Without ISIG, Ctrl+C arrives as a typed byte and raises no signal; without ICANON, a key
        // arrives at once and not after Enter. Output processing is left as it was, unlike in raw
        // mode.
        settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
        settings.c_cc[VMIN] = 1;
        settings.c_cc[VTIME] = 0;
    }
    return settings;
}

// The raised signal stays blocked until this handler returns. By then SA_RESETHAND has brought
// back the default action, so the process dies of the same signal and its parent can see which.
void restore_and_die(int signal) {
    restore_console_mode();
    ::raise(signal);
}

}  // namespace

bool is_terminal(StandardStream stream) {
    return ::isatty(descriptor_of(stream)) == 1;
}

IoResult<void> write_standard_stream(StandardStream stream, std::string_view text) {
    return write_all(descriptor_of(stream), text);
}

IoResult<void> write_console_text(std::string_view text) {
    return write_all(controlling_terminal().value_or(STDERR_FILENO), text);
}

void clear_terminal_row(StandardStream stream) {
    if (is_terminal(stream)) (void)write_standard_stream(stream, "\r\x1B[2K");
}

void survive_broken_pipes() {
    std::signal(SIGPIPE, SIG_IGN);
}

bool release_console_of_its_own() {
    // A terminal is never opened for a program that is started from the desktop.
    return false;
}

IoResult<TerminalSize> terminal_size() {
    winsize size{};
    if (::ioctl(controlling_terminal().value_or(STDOUT_FILENO), TIOCGWINSZ, &size) != 0) return last_error();
    if (size.ws_col == 0 || size.ws_row == 0) return fail(terminal_size_not_available());
    return TerminalSize{size.ws_col, size.ws_row};
}

IoResult<void> apply_console_mode(ConsoleMode mode) {
    // A terminal always acts on escape sequences.
    if (mode == ConsoleMode::Playback) return {};

    // Raw mode changes the terminal behind stdin, while a prompt uses the controlling terminal and
    // so works with stdin redirected.
    const int terminal = mode == ConsoleMode::Raw ? STDIN_FILENO : BRISVANE_TRY(controlling_terminal());
    if (::tcgetattr(terminal, &saved_mode) != 0) return last_error();
    // Set before the mode changes, so that a signal right after the change already finds a
    // terminal to restore.
    changed_terminal = terminal;
    const termios changed = in_mode(saved_mode, mode);
    BRISVANE_TRY(system_call([&] { return ::tcsetattr(terminal, TCSANOW, &changed); }));
    return {};
}

void restore_console_mode() {
    if (const int terminal = changed_terminal; terminal != -1) ::tcsetattr(terminal, TCSANOW, &saved_mode);
    changed_terminal = -1;
}

void restore_console_mode_on_death() {
    struct sigaction action{};
    action.sa_handler = restore_and_die;
    action.sa_flags = SA_RESETHAND;
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV,
                             SIGUSR1, SIGUSR2, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGSYS}) {
        struct sigaction current{};
        // Only a signal still at its default action is taken, so a handler set earlier keeps its
        // signal.
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            std::ignore = catch_signal(signal, action);
        }
    }
}

/// Reads a byte at a time, so that what is typed after the answer stays for the next reader.
struct PromptKeyboard::Device {
    int terminal;
    /// The byte that broke off the character before it.
    std::optional<char> unread;

    IoResult<char> read_byte() {
        if (unread) return *std::exchange(unread, std::nullopt);
        char byte = 0;
        if (BRISVANE_TRY(system_call([&] { return ::read(terminal, &byte, 1); })) == 1) return byte;
        return fail(IoError{IoErrorKind::UnexpectedEof, "the terminal was closed"});
    }

    /// A special key sends its whole sequence at once, which tells it from the Escape key and typing.
    IoResult<void> skip_key_sequence() {
        if (!is_ready(terminal, POLLIN, 0)) return {};
        const char introducer = BRISVANE_TRY(read_byte());
        // Only `[` and `O` open a sequence. Another byte after Escape is kept for the next read,
        // which also stops the loop below from running.
        if (introducer != '[' && introducer != 'O') unread = introducer;
        // The first byte from `@` upwards ends the sequence. Delete sends Escape, `[`, `3`, `~`:
        // `3` lies below `@` and is skipped, `~` lies above it and ends the loop.
        while (!unread && is_ready(terminal, POLLIN, 0) && BRISVANE_TRY(read_byte()) < '@') {
        }
        return {};
    }
};

PromptKeyboard::PromptKeyboard(std::unique_ptr<Device> device, ConsoleModeGuard mode)
    : device_(std::move(device)), mode_(std::move(mode)) {}
// Defined here, where `Device` is complete, since the unique_ptr must be able to delete it.
PromptKeyboard::PromptKeyboard(PromptKeyboard&&) noexcept = default;
PromptKeyboard::~PromptKeyboard() = default;

IoResult<PromptKeyboard> PromptKeyboard::open() {
    const int terminal = BRISVANE_TRY(controlling_terminal());
    auto mode = BRISVANE_TRY(ConsoleModeGuard::enter(ConsoleMode::Prompt));
    return PromptKeyboard(std::make_unique<Device>(Device{terminal}), std::move(mode));
}

IoResult<char32_t> PromptKeyboard::read_character() {
    for (std::string bytes;;) {
        const char byte = BRISVANE_TRY(device_->read_byte());
        if (byte == ESCAPE && bytes.empty()) {
            BRISVANE_TRY(device_->skip_key_sequence());
            continue;
        }
        bytes += byte;
        const Utf8Step step = decode_utf8(bytes);
        if (step.status == Utf8Step::Status::Incomplete) continue;
        // The last byte did not belong to the character, so it opens the next one. After 0xC3,
        // which needs a continuation byte, an `A` is put back and read by the next call.
        if (step.length < bytes.size()) device_->unread = byte;
        return step.character;
    }
}

}  // namespace brisvane::platform

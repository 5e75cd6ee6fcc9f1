/*
 * Writes text to the Windows console, switches its modes and puts them back, measures its window
 * and reads single characters for a prompt. Text becomes UTF-16 for a real console and stays bytes
 * for a file or pipe. The modes found before a change are kept in two process-wide records, which
 * the ordinary restore shares with the handlers for crashes, aborts and control events. A second
 * change without a restore between them would record the already changed mode as the one to put
 * back.
 */
#include "brisvane/platform/console.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstddef>
#include <string>

#include "brisvane/base/utf8.hpp"
#include "console_system.hpp"
#include "windows/console_keys.hpp"
#include "windows/system.hpp"

namespace brisvane::platform {
namespace {

constexpr std::size_t MAX_UNITS_PER_WRITE = 16384;

constexpr DWORD RAW_INPUT = ENABLE_WINDOW_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT;
// Includes RAW_INPUT, so a prompt, which sets nothing afterwards, gets plain key events without
// escape sequences, while raw mode turns those two flags on again.
constexpr DWORD INPUT_HANDLING =
    RAW_INPUT | ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_MOUSE_INPUT;
constexpr DWORD ESCAPE_OUTPUT =
    ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN;

/// The mode to put back on one side of the console. `handle` is set only once `mode` is.
struct SavedMode {
    // Atomic because a control handler restores on another thread. Storing it after `mode` makes
    // sure that whoever sees the handle also sees its mode; null means there is nothing to put
    // back.
    std::atomic<HANDLE> handle = nullptr;
    DWORD mode = 0;

    IoResult<void> change(HANDLE console, DWORD cleared, DWORD set) {
        if (::GetConsoleMode(console, &mode) == 0) return last_error();
        // Set before the mode changes, so that a process dying right after the change still finds
        // what to restore.
        handle = console;
        // Clearing comes first, so a flag in both sets ends up on: raw input turns 0x1F7 into
        // 0x1E0 and then 0x3E8.
        if (::SetConsoleMode(console, (mode & ~cleared) | set) == 0) return last_error();
        return {};
    }

    void restore() {
        if (HANDLE console = handle) ::SetConsoleMode(console, mode);
        handle = nullptr;
    }
};

SavedMode saved_input;
SavedMode saved_output;

HANDLE handle_of(StandardStream stream) {
    if (stream == StandardStream::Input) return ::GetStdHandle(STD_INPUT_HANDLE);
    return ::GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

IoResult<HANDLE> open_device(const wchar_t* name) {
    HANDLE device = ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
    if (device == INVALID_HANDLE_VALUE) return last_error();
    return device;
}

/// Open for as long as the process lives, so that a dying process can always use it.
IoResult<HANDLE> console_keyboard() {
    // The first result is kept, a failure included, so later calls do not try again.
    static const auto DEVICE = open_device(L"CONIN$");
    return DEVICE;
}

/// Opened for each use, because it names the screen buffer that is shown at that moment.
IoResult<std::unique_ptr<void, decltype(&::CloseHandle)>> open_console_screen() {
    return std::unique_ptr<void, decltype(&::CloseHandle)>(BRISVANE_TRY(open_device(L"CONOUT$")),
                                                           ::CloseHandle);
}

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    return ::GetConsoleMode(handle, &mode) != 0;
}

/// Such a pipe is called "\msys-1888ae32e00d56aa-pty0-to-master" or the like.
bool is_pseudo_terminal_pipe(HANDLE handle) {
    // The struct ends in a one-unit array that the name runs past, hence the extra room. A name
    // too long for it makes the query fail, and the handle then counts as no terminal.
    alignas(FILE_NAME_INFO) std::array<std::byte, sizeof(FILE_NAME_INFO) + MAX_PATH * sizeof(wchar_t)>
        buffer{};
    if (::GetFileType(handle) != FILE_TYPE_PIPE ||
        ::GetFileInformationByHandleEx(handle, FileNameInfo, buffer.data(), buffer.size()) == 0) {
        return false;
    }
    const auto* info = reinterpret_cast<const FILE_NAME_INFO*>(buffer.data());
    // The length is in bytes and the name has no terminator to rely on.
    std::wstring_view name(info->FileName,
                           std::min<std::size_t>(info->FileNameLength / sizeof(wchar_t), MAX_PATH));
    // Without a backslash, rfind gives npos, and adding one wraps to 0, so nothing is removed.
    name.remove_prefix(name.rfind(L'\\') + 1);
    return (name.starts_with(L"msys-") || name.starts_with(L"cygwin-")) && name.contains(L"-pty");
}

IoResult<void> write_to_console(HANDLE console, std::string_view text) {
    const std::wstring wide = to_wide(text);
    for (std::wstring_view rest = wide; !rest.empty();) {
        std::size_t count = std::min(rest.size(), MAX_UNITS_PER_WRITE);
        // A surrogate pair must not be split between two calls. With 20000 units and a high
        // surrogate at index 16383, the first call takes 16383 units and the pair opens the next.
        if (count < rest.size() && IS_HIGH_SURROGATE(rest[count - 1])) --count;
        DWORD written = 0;
        if (::WriteConsoleW(console, rest.data(), static_cast<DWORD>(count), &written, nullptr) == 0) {
            return last_error();
        }
        rest.remove_prefix(written);
    }
    return {};
}

IoResult<void> write_to_file(HANDLE file, std::string_view text) {
    while (!text.empty()) {
        const auto count = static_cast<DWORD>(std::min<std::size_t>(text.size(), MAXLONG));
        DWORD written = 0;
        if (::WriteFile(file, text.data(), count, &written, nullptr) == 0) {
            // A process that was started without the stream has nobody to tell.
            if (::GetLastError() == ERROR_INVALID_HANDLE) return {};
            return last_error();
        }
        text.remove_prefix(written);
    }
    return {};
}

}  // namespace

bool is_terminal(StandardStream stream) {
    return is_console(handle_of(stream)) || is_pseudo_terminal_pipe(handle_of(stream));
}

// The pipe of a Cygwin or MSYS terminal is no console to Windows, so it gets the bytes
// unconverted.
IoResult<void> write_standard_stream(StandardStream stream, std::string_view text) {
    HANDLE handle = handle_of(stream);
    return is_console(handle) ? write_to_console(handle, text) : write_to_file(handle, text);
}

IoResult<void> write_console_text(std::string_view text) {
    const auto screen = open_console_screen();
    // Without a console the text goes to standard error, before the UTF-8 check below is reached.
    if (!screen) return write_standard_stream(StandardStream::Error, text);
    if (!is_valid_utf8(text)) return fail(IoError{IoErrorKind::Other, "Could not parse to utf8 string"});
    return write_to_console(screen->get(), text);
}

void clear_terminal_row(StandardStream stream) {
    HANDLE handle = handle_of(stream);
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    if (::GetConsoleScreenBufferInfo(handle, &screen) == 0) {
        // The terminal behind a Cygwin or MSYS pipe reads escape sequences.
        if (is_pseudo_terminal_pipe(handle)) (void)write_to_file(handle, "\r\x1B[2K");
        return;
    }
    // The fill starts at column 0 and is as wide as the buffer, so it ends exactly at the end of
    // the cursor's row.
    const COORD start{0, screen.dwCursorPosition.Y};
    const auto width = static_cast<DWORD>(screen.dwSize.X);
    DWORD written = 0;
    ::FillConsoleOutputCharacterW(handle, L' ', width, start, &written);
    ::FillConsoleOutputAttribute(handle, screen.wAttributes, width, start, &written);
    ::SetConsoleCursorPosition(handle, start);
}

// On Windows it is an error already.
void survive_broken_pipes() {}

bool release_console_of_its_own() {
    // Room for one more than this process is enough to tell that the console is shared.
    std::array<DWORD, 2> processes{};
    // The call returns the full number of processes even if the array is too small. Zero means
    // failure, and then the console is kept too.
    if (::GetConsoleProcessList(processes.data(), static_cast<DWORD>(processes.size())) != 1) return false;
    return ::FreeConsole() != 0;
}

IoResult<TerminalSize> terminal_size() {
    const auto screen = BRISVANE_TRY(open_console_screen());
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (::GetConsoleScreenBufferInfo(screen.get(), &info) == 0) return last_error();
    // The window's edges are inclusive: Left 0 and Right 119 make 120 columns.
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    if (columns < 1 || rows < 1) return fail(terminal_size_not_available());
    return TerminalSize{static_cast<std::uint16_t>(columns), static_cast<std::uint16_t>(rows)};
}

// A prompt changes only the input, and through the console itself, so it works with standard input
// redirected. Raw changes input and then output; if the output fails, the input stays changed
// until a restore.
IoResult<void> apply_console_mode(ConsoleMode mode) {
    if (mode == ConsoleMode::Prompt)
        return saved_input.change(BRISVANE_TRY(console_keyboard()), INPUT_HANDLING, 0);
    if (mode == ConsoleMode::Raw) {
        BRISVANE_TRY(saved_input.change(handle_of(StandardStream::Input), INPUT_HANDLING, RAW_INPUT));
    }
    return saved_output.change(handle_of(StandardStream::Output), 0, ESCAPE_OUTPUT);
}

void restore_console_mode() {
    saved_input.restore();
    saved_output.restore();
}

void restore_console_mode_on_death() {
    // Being static, the filter is installed once, so a repeated call cannot chain it to itself.
    static const LPTOP_LEVEL_EXCEPTION_FILTER EARLIER_FILTER =
        ::SetUnhandledExceptionFilter([](EXCEPTION_POINTERS* exception) -> LONG {
            restore_console_mode();
            return EARLIER_FILTER != nullptr ? EARLIER_FILTER(exception) : EXCEPTION_CONTINUE_SEARCH;
        });
    std::signal(SIGABRT, [](int /*signal*/) { restore_console_mode(); });
    // Handlers that are added later come first, so this one sees only what ends the process.
    ::SetConsoleCtrlHandler(
        [](DWORD /*event*/) -> BOOL {
            restore_console_mode();
            return FALSE;
        },
        TRUE);
}

struct PromptKeyboard::Device {
    // Borrowed from console_keyboard, which keeps it open, so it is not closed here.
    HANDLE keyboard;
    KeyDecoder decoder;
    std::u32string decoded;
};

PromptKeyboard::PromptKeyboard(std::unique_ptr<Device> device, ConsoleModeGuard mode)
    : device_(std::move(device)), mode_(std::move(mode)) {}
PromptKeyboard::PromptKeyboard(PromptKeyboard&&) noexcept = default;
// Defaulted here because unique_ptr needs the complete Device to destroy it.
PromptKeyboard::~PromptKeyboard() = default;

IoResult<PromptKeyboard> PromptKeyboard::open() {
    // Fetched before the mode changes, so a failure here leaves the console as it was.
    HANDLE keyboard = BRISVANE_TRY(console_keyboard());
    auto mode = BRISVANE_TRY(ConsoleModeGuard::enter(ConsoleMode::Prompt));
    return PromptKeyboard(std::make_unique<Device>(Device{keyboard}), std::move(mode));
}

// Blocks until a key event completes a character and drops other events. One event can yield two:
// after a lone high surrogate, "a" decodes to U+FFFD and "a", and the second waits in `decoded`
// for the next call.
IoResult<char32_t> PromptKeyboard::read_character() {
    std::u32string& decoded = device_->decoded;
    while (decoded.empty()) {
        INPUT_RECORD record{};
        DWORD count = 0;
        if (::ReadConsoleInputW(device_->keyboard, &record, 1, &count) == 0) return last_error();
        if (count == 1 && record.EventType == KEY_EVENT)
            decoded = device_->decoder.decode(record.Event.KeyEvent);
    }
    const char32_t character = decoded.front();
    decoded.erase(0, 1);
    return character;
}

}  // namespace brisvane::platform

#include "brisvane/platform/console_events.hpp"

#include <chrono>
#include <span>
#include <utility>
#include <vector>

#include "brisvane/base/async/time.hpp"
#include "brisvane/base/utf8.hpp"
#include "console_feed.hpp"
#include "windows/console_keys.hpp"
#include "windows/system.hpp"

namespace brisvane::platform {
namespace {

constexpr std::size_t MAX_RECORDS_PER_READ = 4096;
constexpr std::chrono::milliseconds RESIZE_POLL_INTERVAL{500};

struct ControlListeners {
    Sender<Interrupt> interrupts;
    Sender<ConsoleEvent> breaks;
};

/// Never destroyed: the system calls the handler on a thread of its own, even while the process exits.
Guarded<ControlListeners>& control_listeners() {
    static auto* const LISTENERS = new Guarded<ControlListeners>;
    return *LISTENERS;
}

BOOL WINAPI pass_on_control_event(DWORD event) {
    const auto listeners = control_listeners().lock();
    if (event == CTRL_C_EVENT) return listeners->interrupts.try_send({}) != SendStatus::Closed;
    return event == CTRL_BREAK_EVENT &&
           listeners->breaks.try_send({ConsoleEvent::Break{}}) != SendStatus::Closed;
}

/// For debuggers and crash reports. The compiler's headers lack it, though every supported Windows has it.
void name_this_thread(const wchar_t* name) {
    using SetThreadDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    static const auto SET_DESCRIPTION = reinterpret_cast<SetThreadDescription>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
    if (SET_DESCRIPTION != nullptr) SET_DESCRIPTION(::GetCurrentThread(), name);
}

IoResult<void> add_control_handler() {
    if (::SetConsoleCtrlHandler(pass_on_control_event, TRUE) == 0) return last_error();
    return {};
}

/// Returns when the receiver has gone.
IoResult<void> console_input_reader(const ConsoleFeed& feed) {
    std::vector<INPUT_RECORD> records(MAX_RECORDS_PER_READ);
    KeyDecoder decoder;
    std::string typed;
    const auto send_typed = [&] {
        return typed.empty() || feed.send_blocking({ConsoleEvent::Input{std::exchange(typed, {})}});
    };

    do {
        // This waits for the first record only, and takes those queued behind it along.
        DWORD count = 0;
        if (::ReadConsoleInputW(::GetStdHandle(STD_INPUT_HANDLE), records.data(), MAX_RECORDS_PER_READ,
                                &count) == 0) {
            return last_error();
        }
        for (const INPUT_RECORD& record : std::span(records).first(count)) {
            if (record.EventType == KEY_EVENT) {
                for (const char32_t character : decoder.decode(record.Event.KeyEvent))
                    append_utf8(typed, character);
            } else if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
                const auto resize = feed.poll_terminal_resize();
                if (resize && !(send_typed() && feed.send_blocking(*resize))) return {};
            }
        }
    } while (send_typed());
    return {};
}

/// The console tells of a new size of its buffer, but not of one of its window alone.
Task<> watch_terminal_resize(ConsoleFeed feed) {
    while (!co_await with_time_limit(RESIZE_POLL_INTERVAL, feed.sender().closed())) {
        if (auto resize = feed.poll_terminal_resize()) co_await feed.sender().send(std::move(*resize));
    }
}

}  // namespace

IoResult<Receiver<ConsoleEvent>> spawn_console_input_thread() {
    auto [sender, receiver] = bounded_channel<ConsoleEvent>(MAX_QUEUED_CONSOLE_EVENTS);
    control_listeners().lock()->breaks = sender;
    BRISVANE_TRY(add_control_handler());

    const ConsoleFeed feed(std::move(sender));
    BRISVANE_TRY(start_detached_thread([feed] {
        name_this_thread(L"brisvane-input");
        read_console_until_done(feed, [&] { return console_input_reader(feed); });
    }));
    spawn(watch_terminal_resize(feed)).detach();
    return std::move(receiver);
}

IoResult<Receiver<Interrupt>> listen_for_interrupts() {
    auto [sender, receiver] = bounded_channel<Interrupt>(MAX_QUEUED_INTERRUPTS);
    control_listeners().lock()->interrupts = std::move(sender);
    BRISVANE_TRY(add_control_handler());
    return std::move(receiver);
}

}  // namespace brisvane::platform

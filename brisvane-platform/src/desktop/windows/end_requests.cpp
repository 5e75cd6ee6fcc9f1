#include "brisvane/platform/end_requests.hpp"

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <utility>

#include "windows/system.hpp"

namespace brisvane::platform {
namespace {

// Windows ends a program that a logoff waits for longer than this, whatever it is doing.
constexpr std::chrono::seconds LONGEST_WAIT{20};
constexpr const wchar_t* WINDOW_CLASS = L"brisvane-session-end";

struct Listening {
    std::mutex mutex;
    std::condition_variable kept;
    /// Empty while nobody listens.
    std::function<void(EndRequest)> on_request;
    bool finished = false;
};

/// Never destroyed: the system calls the console's handler on a thread of its own, even while the process
/// exits.
Listening& listening() {
    static auto* const LISTENING = new Listening;
    return *LISTENING;
}

/// The system ends the program as soon as an `End` has been answered, so the answer waits until the program
/// has kept what it must.
bool hand_on(EndRequest request) {
    Listening& state = listening();
    std::unique_lock lock(state.mutex);
    if (!state.on_request) return false;
    const auto on_request = state.on_request;
    lock.unlock();
    on_request(request);
    lock.lock();
    if (request == EndRequest::End) state.kept.wait_for(lock, LONGEST_WAIT, [&] { return state.finished; });
    return true;
}

BOOL WINAPI on_console_event(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT: return hand_on(EndRequest::Interrupt) ? TRUE : FALSE;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT: return hand_on(EndRequest::End) ? TRUE : FALSE;
        default: return FALSE;
    }
}

// A program with windows hears of a logoff or a shutdown only through its windows, and one of its own keeps
// the user interface's thread free to do the ending.
LRESULT CALLBACK session_window_procedure(HWND window, UINT message, WPARAM w_param, LPARAM l_param) {
    switch (message) {
        case WM_QUERYENDSESSION: return TRUE;
        case WM_ENDSESSION:
            if (w_param != FALSE) hand_on(EndRequest::End);
            return 0;
        case WM_DESTROY: ::PostQuitMessage(0); return 0;
        default: return ::DefWindowProcW(window, message, w_param, l_param);
    }
}

HWND create_session_window() {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW window_class{.cbSize = sizeof(WNDCLASSEXW),
                             .lpfnWndProc = session_window_procedure,
                             .hInstance = instance,
                             .lpszClassName = WINDOW_CLASS};
    ::RegisterClassExW(&window_class);
    // Never shown; a message-only window would hear nothing of the session.
    return ::CreateWindowExW(0, WINDOW_CLASS, L"brisvane", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                             instance, nullptr);
}

}  // namespace

struct EndRequests::Listener {
    HWND window = nullptr;
    std::thread thread;

    ~Listener() {
        Listening& state = listening();
        {
            const std::scoped_lock lock(state.mutex);
            state.on_request = nullptr;
            state.finished = true;
        }
        state.kept.notify_all();
        ::SetConsoleCtrlHandler(on_console_event, FALSE);
        if (window != nullptr) ::PostMessageW(window, WM_CLOSE, 0, 0);
        if (thread.joinable()) thread.join();
    }
};

EndRequests::EndRequests(std::unique_ptr<Listener> listener) : listener_(std::move(listener)) {}

EndRequests::~EndRequests() = default;

IoResult<std::unique_ptr<EndRequests>> EndRequests::listen(std::function<void(EndRequest)> on_request) {
    Listening& state = listening();
    {
        const std::scoped_lock lock(state.mutex);
        state.on_request = std::move(on_request);
        state.finished = false;
    }
    auto listener = std::make_unique<Listener>();
    if (::SetConsoleCtrlHandler(on_console_event, TRUE) == 0) return last_error();

    // The window, or why there is none.
    std::promise<std::pair<HWND, DWORD>> created;
    auto window = created.get_future();
    listener->thread = std::thread([&created] {
        const HWND window = create_session_window();
        created.set_value({window, ::GetLastError()});
        if (window == nullptr) return;
        MSG message{};
        while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    });
    const auto [session_window, error] = window.get();
    if (session_window == nullptr) return fail(IoError::from_os(static_cast<int>(error)));
    listener->window = session_window;
    return std::unique_ptr<EndRequests>(new EndRequests(std::move(listener)));
}

}  // namespace brisvane::platform

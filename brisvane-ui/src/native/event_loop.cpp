#include "native/event_loop.hpp"

#include <algorithm>
#include <functional>
#include <utility>

namespace brisvane::ui::detail {
namespace {

SDL_SystemCursor system_cursor(PointerShape shape) {
    switch (shape) {
        case PointerShape::Arrow: break;
        case PointerShape::Text: return SDL_SYSTEM_CURSOR_TEXT;
        case PointerShape::Hand:
        case PointerShape::Grab: return SDL_SYSTEM_CURSOR_POINTER;
        case PointerShape::Move: return SDL_SYSTEM_CURSOR_MOVE;
        case PointerShape::Copy: return SDL_SYSTEM_CURSOR_CROSSHAIR;
        case PointerShape::ResizeSideways: return SDL_SYSTEM_CURSOR_EW_RESIZE;
        case PointerShape::ResizeDiagonal: return SDL_SYSTEM_CURSOR_NWSE_RESIZE;
    }
    return SDL_SYSTEM_CURSOR_DEFAULT;
}

/// A user event brings a request to end with this code plus the request; one with a lower code only wakes the
/// loop.
constexpr Sint32 END_REQUEST_CODE = 1;

void set_hints() {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // SDL takes SIGTERM for a quit that may be asked about; the program hears the signals itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, std::to_string(DOUBLE_CLICK_TIME.count()).c_str());
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "4");
    SDL_SetHint(SDL_HINT_IME_IMPLEMENTED_UI, "composition");
    // Otherwise a window that is drawn in software would load OpenGL only to show its pixels.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

}  // namespace

Result<void, std::string> EventLoop::start() {
    set_hints();
    if (options_.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEO_DRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetAppMetadata(options_.application_name.c_str(), nullptr, options_.application_id.c_str());
    if (!SDL_Init(SDL_INIT_VIDEO)) return fail(std::string(SDL_GetError()));
    // Without a display SDL falls back on windows that nobody can see.
    if (video_driver_is("offscreen")) return fail(std::string("no display is available"));
    SDL_AddEventWatch(watch, this);
    if (!options_.offscreen) listen_for_end_requests();
    return {};
}

EventLoop::~EventLoop() {
    // The program has kept what it must by now.
    end_requests_.reset();
    SDL_RemoveEventWatch(watch, this);
    for (const auto& window : windows_) window->facade().close();
    windows_.clear();
    cursors_.clear();
    SDL_Quit();
}

// While the user drags a window's edge or title, Windows keeps the thread in a loop of its own, and
// SDL can only tell watchers that it is time to draw.
bool EventLoop::watch(void* loop, SDL_Event* event) {
    if (event->type != SDL_EVENT_WINDOW_EXPOSED || event->window.data1 == 0 || !video_driver_is("windows"))
        return true;
    auto& self = *static_cast<EventLoop*>(loop);
    if (Application* application = std::exchange(self.waiting_application_, nullptr)) {
        self.dispatch(*event);
        self.run_frames_if(*application, [](const NativeWindow& window) { return window.wants_frame(); });
        self.waiting_application_ = application;
    }
    return true;
}

Result<Window*, std::string> EventLoop::open_window(WindowId id, const WindowOptions& options) {
    if (desktop_->window(id)) fatal("two windows have the same id");
    windows_.push_back(BRISVANE_TRY(NativeWindow::open(*this, id, options)));
    requests_->add_window(id);
    Window& window = windows_.back()->facade();
    if (options_.offscreen) window.focus();
    return &window;
}

std::vector<Window*> EventLoop::windows() const {
    std::vector<Window*> open;
    for (const auto& window : windows_) {
        if (!window->is_closed()) open.push_back(&window->facade());
    }
    return open;
}

void EventLoop::show_pointer(PointerShape shape) {
    if (std::exchange(pointer_shape_, shape) == shape) return;
    SdlPointer<SDL_Cursor>& cursor = cursors_[shape];
    if (!cursor) cursor.reset(SDL_CreateSystemCursor(system_cursor(shape)));
    SDL_SetCursor(cursor.get());
}

void EventLoop::dispatch(const SDL_Event& event) {
    if (options_.offscreen) return;
    if (event.type == SDL_EVENT_QUIT) {
        // The system asks the program to end in a way that may be asked about.
        if (!is_over()) windows().front()->post(CloseEvent{});
        return;
    }
    if (event.type == SDL_EVENT_USER && event.user.code >= END_REQUEST_CODE) {
        pass_on(static_cast<platform::EndRequest>(event.user.code - END_REQUEST_CODE));
        return;
    }
    // SDL's own state of the modifiers is that after all the events it has queued, so a click queued
    // between Shift's press and release would come without it.
    if (event.type == SDL_EVENT_KEY_DOWN || event.type == SDL_EVENT_KEY_UP) held_ = event.key.mod;
    const auto target = std::ranges::find(windows_, SDL_GetWindowFromEvent(&event), &NativeWindow::sdl);
    if (target != windows_.end()) (*target)->handle(event, held_);
}

// Where the system will not tell, the program ends as it does by default.
void EventLoop::listen_for_end_requests() {
    auto listening = platform::EndRequests::listen([](platform::EndRequest request) {
        // As the repaint requests do, without waiting for the event watchers, which draw frames.
        SDL_Event event{
            .user = {.type = SDL_EVENT_USER, .code = END_REQUEST_CODE + static_cast<Sint32>(request)}};
        SDL_PeepEvents(&event, 1, SDL_ADDEVENT, 0, 0);
    });
    if (listening) end_requests_ = std::move(*listening);
}

void EventLoop::pass_on(platform::EndRequest request) {
    if (is_over()) return;
    if (request == platform::EndRequest::End) {
        windows().front()->post(EndEvent{});
    } else {
        windows().front()->post(CloseEvent{});
    }
}

void EventLoop::wait_for_events(Clock::duration longest_sleep) {
    const Clock::time_point now = Clock::now();
    Clock::time_point wake = now + longest_sleep;
    for (const auto& window : windows_) wake = std::min(wake, window->next_frame().value_or(wake));
    const auto sleep = std::chrono::ceil<std::chrono::milliseconds>(std::max(wake, now) - now);

    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, static_cast<Sint32>(sleep.count()))) return;
    // Not SDL_PollEvent, which can stop between a key and its text.
    do {
        dispatch(event);
    } while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_EVENT_FIRST, SDL_EVENT_LAST) > 0);
}

void EventLoop::run_frames_if(Application& application, FunctionRef<bool(const NativeWindow&)> due) {
    // By index, because a frame may open windows.
    for (std::size_t index = 0; index < windows_.size() && !quitting_; ++index) {
        NativeWindow& window = *windows_[index];
        if (!window.is_closed() && due(window)) window.run_frames(application);
    }
}

bool EventLoop::step(Application& application, Clock::duration longest_sleep) {
    std::erase_if(windows_, std::mem_fn(&NativeWindow::is_closed));
    if (is_over()) return false;
    waiting_application_ = &application;
    wait_for_events(longest_sleep);
    waiting_application_ = nullptr;
    run_frames_if(application, [](const NativeWindow& window) {
        const auto due = window.next_frame();
        return due && *due <= Clock::now();
    });
    return !is_over();
}

void EventLoop::flush(Application& application) {
    run_frames_if(application, [](const NativeWindow& window) { return window.wants_frame(); });
}

}  // namespace brisvane::ui::detail

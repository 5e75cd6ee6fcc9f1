#pragma once

#include <map>

#include "brisvane/platform/end_requests.hpp"
#include "brisvane/ui/window.hpp"
#include "native/native_window.hpp"
#include "native/repaint_requests.hpp"
#include "text/typesetter.hpp"

namespace brisvane::ui::detail {

/// What stands behind the `Desktop`.
class EventLoop {
public:
    EventLoop(Desktop& desktop, DesktopOptions options) : desktop_(&desktop), options_(std::move(options)) {}
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;
    ~EventLoop();

    Result<void, std::string> start();

    [[nodiscard]] Desktop& desktop() const { return *desktop_; }
    [[nodiscard]] const DesktopOptions& options() const { return options_; }
    [[nodiscard]] Typesetter& typesetter() { return typesetter_; }
    [[nodiscard]] RepaintRequests& requests() const { return *requests_; }
    [[nodiscard]] Repainter repainter() const { return Repainter(requests_); }

    Result<Window*, std::string> open_window(WindowId id, const WindowOptions& options);
    [[nodiscard]] std::vector<Window*> windows() const;
    void show_pointer(PointerShape shape);

    bool step(Application& application, Clock::duration longest_sleep);
    void flush(Application& application);
    void quit() { quitting_ = true; }

private:
    static bool watch(void* loop, SDL_Event* event);
    void listen_for_end_requests();
    void pass_on(platform::EndRequest request);

    [[nodiscard]] bool is_over() const { return quitting_ || windows().empty(); }
    void wait_for_events(Clock::duration longest_sleep);
    void dispatch(const SDL_Event& event);
    void run_frames_if(Application& application, FunctionRef<bool(const NativeWindow&)> due);

    Desktop* desktop_;
    DesktopOptions options_;
    Typesetter typesetter_;
    std::shared_ptr<RepaintRequests> requests_ = std::make_shared<RepaintRequests>();
    std::vector<std::unique_ptr<NativeWindow>> windows_;
    std::map<PointerShape, SdlPointer<SDL_Cursor>> cursors_;
    PointerShape pointer_shape_ = PointerShape::Arrow;
    /// The modifier keys as of the latest key event dispatched, whichever window it was for.
    std::uint16_t held_ = 0;
    /// Set while SDL is waiting for events, and no frame is running.
    Application* waiting_application_ = nullptr;
    bool quitting_ = false;
    /// SDL hears only some of the system's requests to end, and takes them for questions.
    std::unique_ptr<platform::EndRequests> end_requests_;
};

}  // namespace brisvane::ui::detail

#pragma once

#include "brisvane/ui/window.hpp"
#include "frame/context.hpp"
#include "native/accessible_widgets.hpp"
#include "native/event_translator.hpp"
#include "native/presenter.hpp"
#include "native/sdl.hpp"

namespace brisvane::ui::detail {

class EventLoop;

/// What stands behind a `Window`: SDL's window, its queued input, and when its next frame is due.
class NativeWindow {
public:
    static Result<std::unique_ptr<NativeWindow>, std::string> open(EventLoop& loop, WindowId id,
                                                                   const WindowOptions& options);
    NativeWindow(EventLoop& loop, WindowId id, const WindowOptions& options, SdlPointer<SDL_Window> sdl);

    [[nodiscard]] Window& facade() { return facade_; }
    [[nodiscard]] SDL_Window* sdl() const { return sdl_.get(); }
    [[nodiscard]] bool is_closed() const { return closed_; }

    /// `held`: the modifier keys as of this event.
    void handle(const SDL_Event& event, std::uint16_t held);
    /// When the next frame should run; nothing if there is no reason for one.
    [[nodiscard]] std::optional<Clock::time_point> next_frame() const;
    /// Whether a frame is wanted now, and at most the pacing holds it back.
    [[nodiscard]] bool wants_frame() const;
    /// Works off the queued input, lets the layout settle, and shows the result if it looks different.
    void run_frames(Application& application);
    /// Shrinks and moves the window, frame and all, into the part of its monitor that windows may use. A
    /// maximised window is left as it is.
    void keep_on_display();

private:
    friend class ui::Window;

    [[nodiscard]] bool has_urgent_input() const;
    Events take_frame_events();
    [[nodiscard]] Scene scene() const;
    bool present();
    void apply_frame_output();
    void pace(Clock::time_point started);

    EventLoop* loop_;
    WindowId id_;
    std::string title_;
    bool transparent_;
    /// Only offscreen windows, which have no window manager to ask, go by this.
    bool maximized_;
    std::optional<float> scale_override_;
    bool closed_ = false;

    SdlPointer<SDL_Window> sdl_;
    std::unique_ptr<Presenter> presenter_;
    Window facade_{*this};
    Context context_;
    AccessibleWidgets accessible_{facade_};
    /// Null where the system has no screen readers to serve.
    std::unique_ptr<platform::ScreenReaderBridge> screen_readers_;
    EventTranslator translator_;
    Events queue_;
    std::optional<Rect> input_method_caret_;

    std::optional<Clock::time_point> repaint_at_ = Clock::time_point();
    Clock::time_point earliest_frame_;
    /// The fingerprint of what the screen shows.
    std::optional<std::uint64_t> shown_;
    std::uint64_t frames_shown_ = 0;
};

}  // namespace brisvane::ui::detail

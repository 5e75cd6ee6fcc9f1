#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "brisvane/base/result.hpp"
#include "brisvane/ui/font.hpp"
#include "brisvane/ui/input.hpp"
#include "brisvane/ui/painter.hpp"
#include "brisvane/ui/record.hpp"

namespace brisvane::ui {

class Ui;

namespace detail {
class EventLoop;
class NativeWindow;
class RepaintRequests;
}  // namespace detail

using Clock = std::chrono::steady_clock;

/// Chosen by the application when it opens a window.
using WindowId = std::uint64_t;

/// Four bytes a pixel (red, green, blue, straight alpha), top row first.
struct Picture {
    PixelSize size;
    Bytes rgba;
};

struct WindowOptions {
    std::string title;
    /// Without the frame.
    Size size{900, 600};
    /// Of the inner top left corner. Absent, or on no monitor: the system places the window.
    std::optional<DesktopPoint> position;
    bool maximized = false;
    /// The desktop shows through where nothing is painted. Otherwise the theme's background does.
    bool transparent = false;
};

/// A native window. It belongs to the `Desktop` and to the UI thread.
class Window {
public:
    explicit Window(detail::NativeWindow& native) : native_(&native) {}

    [[nodiscard]] WindowId id() const;
    /// The HWND on Windows; null elsewhere.
    [[nodiscard]] void* native_handle() const;

    /// Pixels per point on the window's monitor: 1, 1.5, 2...
    [[nodiscard]] float scale() const;
    [[nodiscard]] Size size() const;
    [[nodiscard]] PixelSize pixel_size() const;
    /// Of the inner top left corner.
    [[nodiscard]] DesktopPoint position() const;
    /// Where a point of the window, or beyond its edges, lies on the desktop.
    [[nodiscard]] DesktopPoint to_desktop(Point point) const;
    /// The part of the window's monitor that windows may use.
    [[nodiscard]] Size monitor_size() const;
    [[nodiscard]] bool is_maximized() const;
    [[nodiscard]] bool is_minimized() const;
    [[nodiscard]] bool is_focused() const;
    [[nodiscard]] bool is_transparent() const;
    [[nodiscard]] const std::string& title() const;

    void set_title(std::string_view title);
    void set_size(Size size);
    void set_position(DesktopPoint position);
    void set_maximized(bool maximized);
    /// Draws at this scale whatever the monitor's is, keeping the size in points.
    void override_scale(float scale);
    /// Brings the window forward and gives it the keyboard.
    void focus();
    /// The window goes once the current frame is over. `Desktop` no longer lists it from now on.
    void close();

    /// Asks for a frame as soon as the display can show one. Other threads use a `Repainter`.
    void repaint();
    /// Asks for a frame after `delay` at the latest. Each frame forgets the earlier requests.
    void repaint_after(Clock::duration delay);

    /// The widgets of the last frame, in drawing order.
    [[nodiscard]] std::span<const WidgetRecord> widgets() const;
    /// For screen readers: presses a widget as the keyboard would.
    void activate_widget(Id widget);
    /// Gives a widget the keyboard focus.
    void focus_widget(Id widget);
    /// Scrolls a widget into view.
    void reveal_widget(Id widget);

    /// Queues an event as if the user had caused it.
    void post(Event event);
    /// What the window shows.
    [[nodiscard]] Picture capture();
    /// How many frames have reached the screen.
    [[nodiscard]] std::uint64_t frames_shown() const;

private:
    detail::NativeWindow* native_;
};

/// Asks for frames from any thread. It is cheap enough to call for every packet: requests are merged and
/// paced to the display. Copies may outlive the `Desktop`; those, and a default one, do nothing.
class Repainter {
public:
    Repainter() = default;
    explicit Repainter(std::shared_ptr<detail::RepaintRequests> requests) : requests_(std::move(requests)) {}

    void repaint(WindowId window) const;
    void repaint_all() const;

private:
    std::shared_ptr<detail::RepaintRequests> requests_;
};

/// The program that the event loop runs. All calls come on the UI thread.
class Application {
public:
    virtual ~Application() = default;

    /// Describes one frame of `ui.window()`, minimised or not. A frame is run again, without input, until
    /// its layout has settled, and only the last run is shown: count time, never frames.
    virtual void frame(Ui& ui) = 0;
    /// The window's `widgets()` are new.
    virtual void after_frame(Window& /*window*/) {}
};

struct DesktopOptions {
    std::string application_name;
    /// In reverse-domain form.
    std::string application_id;
    /// The icon of every window.
    Picture icon;
    /// Windows exist only in memory, with a clipboard of their own. No display is needed.
    bool offscreen = false;
};

/// The connection to the window system, with its windows and its event loop. One exists at a time, and
/// the thread that opened it is the UI thread.
class Desktop {
public:
    /// The error is the window system's own text.
    static Result<std::unique_ptr<Desktop>, std::string> open(DesktopOptions options);
    explicit Desktop(DesktopOptions options);
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;
    ~Desktop();

    /// Opens a window, also from within a frame. No open window may have the same id.
    Result<Window*, std::string> open_window(WindowId id, const WindowOptions& options);
    /// Null when there is no such window.
    [[nodiscard]] Window* window(WindowId id);
    /// In the order in which they were opened.
    [[nodiscard]] std::vector<Window*> windows();
    [[nodiscard]] Repainter repainter() const;

    /// Runs frames until `quit` is called or the last window is closed, and sleeps in between.
    void run(Application& application);
    /// One turn of `run`, which sleeps for `longest_sleep` at most. False once the loop is over.
    bool step(Application& application, Clock::duration longest_sleep);
    void quit();
    /// Runs at once the frames that are waiting for their turn on the display.
    void flush(Application& application);

    /// Empty when the clipboard holds no text.
    [[nodiscard]] std::string clipboard() const;
    void set_clipboard(std::string_view text);

    /// Draws the user interface with the Japanese font before the Latin one.
    void prefer_japanese_font(bool prefer);
    /// The size of text as its windows lay it out: see `Painter::measure`.
    [[nodiscard]] Size measure(std::string_view text, const TextStyle& style = {},
                               float wrap_width = UNLIMITED);

private:
    std::unique_ptr<detail::EventLoop> loop_;
};

}  // namespace brisvane::ui

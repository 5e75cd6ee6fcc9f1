/*
 * Implements the public window on top of NativeWindow, which holds the state. Callers speak in
 * points, SDL in pixels, and scale() links the two. Setters pass the change to SDL and then ask
 * for a repaint through the loop's request list, while posted events wait in a queue until frames
 * are run. Offscreen windows have no window manager, so their monitor, maximised state and focus
 * are imitated here.
 */
#include "brisvane/ui/window.hpp"

#include <cmath>
#include <utility>

#include "draw/rasterizer.hpp"
#include "native/event_loop.hpp"
#include "native/native_window.hpp"

namespace brisvane::ui {
namespace {

constexpr Size OFFSCREEN_MONITOR{1920, 1080};

// Rounds to the nearest pixel, so a size may not come back exactly: 101 points at scale 1.5 are
// 152 pixels, which to_points() turns into 101.33.
int to_pixels(float points, float scale) {
    return static_cast<int>(std::lround(points * scale));
}

Size to_points(int width, int height, float scale) {
    return {static_cast<float>(width) / scale, static_cast<float>(height) / scale};
}

}  // namespace

WindowId Window::id() const {
    return native_->id_;
}

// Null on systems other than Windows, where the property is not set.
void* Window::native_handle() const {
    return SDL_GetPointerProperty(SDL_GetWindowProperties(native_->sdl()), SDL_PROP_WINDOW_WIN32_HWND_POINTER,
                                  nullptr);
}

float Window::scale() const {
    // SDL reports 0 when it cannot tell the scale. The lower bound of 1 covers that and keeps
    // to_points() from dividing by zero.
    return native_->scale_override_.value_or(std::max(1.0F, SDL_GetWindowDisplayScale(native_->sdl())));
}

PixelSize Window::pixel_size() const {
    // On Windows and X11, SDL's window coordinates are pixels. Unlike the size that the system would
    // report, this one changes only with an event, and so never in the middle of a frame.
    PixelSize size;
    SDL_GetWindowSize(native_->sdl(), &size.width, &size.height);
    return size;
}

Size Window::size() const {
    const PixelSize pixels = pixel_size();
    return to_points(pixels.width, pixels.height, scale());
}

DesktopPoint Window::position() const {
    DesktopPoint position;
    SDL_GetWindowPosition(native_->sdl(), &position.x, &position.y);
    return position;
}

DesktopPoint Window::to_desktop(Point point) const {
    const DesktopPoint corner = position();
    return {corner.x + to_pixels(point.x, scale()), corner.y + to_pixels(point.y, scale())};
}

Size Window::monitor_size() const {
    if (native_->loop_->options().offscreen) return OFFSCREEN_MONITOR;
    SDL_Rect bounds{};
    SDL_GetDisplayUsableBounds(SDL_GetDisplayForWindow(native_->sdl()), &bounds);
    return to_points(bounds.w, bounds.h, scale());
}

bool Window::is_maximized() const {
    if (native_->loop_->options().offscreen) return native_->maximized_;
    return (SDL_GetWindowFlags(native_->sdl()) & SDL_WINDOW_MAXIMIZED) != 0;
}

bool Window::is_minimized() const {
    return (SDL_GetWindowFlags(native_->sdl()) & SDL_WINDOW_MINIMIZED) != 0;
}

// Follows the focus events that the input has taken in rather than SDL's flags, so it works
// offscreen too.
bool Window::is_focused() const {
    return native_->context_.input.window_focused();
}

bool Window::is_transparent() const {
    return native_->transparent_;
}

const std::string& Window::title() const {
    return native_->title_;
}

void Window::set_title(std::string_view title) {
    if (native_->title_ == title) return;
    native_->title_ = title;
    // SDL needs a terminated string, which a string_view does not promise, so the stored copy is
    // passed.
    SDL_SetWindowTitle(native_->sdl(), native_->title_.c_str());
}

// Afterwards the window may be smaller than asked for, since keep_on_display() fits it into its
// monitor. That step has to follow the sync, when the new size is in force.
void Window::set_size(Size size) {
    SDL_SetWindowSize(native_->sdl(), to_pixels(size.width, scale()), to_pixels(size.height, scale()));
    // A window manager takes its time, and what is drawn meanwhile, a dialog say, would move under the
    // pointer once it is done.
    SDL_SyncWindow(native_->sdl());
    native_->keep_on_display();
    native_->context_.settled = false;
    repaint();
}

void Window::set_position(DesktopPoint position) {
    SDL_SetWindowPosition(native_->sdl(), position.x, position.y);
    SDL_SyncWindow(native_->sdl());
    native_->keep_on_display();
    repaint();
}

void Window::set_maximized(bool maximized) {
    native_->maximized_ = maximized;
    (maximized ? SDL_MaximizeWindow : SDL_RestoreWindow)(native_->sdl());
    repaint();
}

void Window::override_scale(float scale) {
    // The size is read under the old scale and applied under the new one, which keeps it the same
    // in points. A window of 800 pixels at scale 1 grows to 1600 pixels at scale 2.
    const Size points = size();
    native_->scale_override_ = scale;
    set_size(points);
}

void Window::focus() {
    if (native_->loop_->options().offscreen) {
        // Each window hears of the change, so the one that had the focus learns that it has lost
        // it.
        for (Window* other : native_->loop_->desktop().windows()) other->post(FocusEvent{other == this});
        return;
    }
    if (is_minimized()) SDL_RestoreWindow(native_->sdl());
    SDL_RaiseWindow(native_->sdl());
}

void Window::close() {
    // Closing twice has no further effect. Once the window is off the list, later repaint() calls
    // for it are ignored.
    if (!std::exchange(native_->closed_, true)) native_->loop_->requests().remove_window(id());
}

void Window::repaint() {
    // Not a timer, because the next run of the same frame would forget that.
    native_->loop_->requests().request(id());
}

void Window::repaint_after(Clock::duration delay) {
    const Clock::time_point due = Clock::now() + delay;
    // The earliest time wins. With a repaint due in 500 ms, asking for 100 ms brings it forward,
    // and asking for 2 s changes nothing.
    native_->repaint_at_ = std::min(native_->repaint_at_.value_or(due), due);
}

std::span<const WidgetRecord> Window::widgets() const {
    return native_->context_.records;
}

void Window::activate_widget(Id widget) {
    native_->context_.widget_to_activate = widget;
    repaint();
}

void Window::focus_widget(Id widget) {
    native_->context_.focus.set(widget);
    reveal_widget(widget);
}

void Window::reveal_widget(Id widget) {
    native_->context_.widget_to_reveal = widget;
    repaint();
}

// Queues the event without a lock and without waking the loop, unlike repaint().
void Window::post(Event event) {
    native_->queue_.push_back(std::move(event));
}

// Rasterizes the current scene afresh instead of reading the screen, so the result does not depend
// on the presenter.
Picture Window::capture() {
    const detail::Scene scene = native_->scene();
    std::vector<std::uint32_t> pixels(detail::byte_count(scene.size) / detail::BYTES_PER_PIXEL);
    detail::rasterize(scene, pixels, static_cast<std::size_t>(scene.size.width));
    Picture picture{.size = scene.size};
    picture.rgba.reserve(detail::byte_count(scene.size));
    for (const std::uint32_t pixel : pixels) {
        const std::uint32_t alpha = pixel >> 24;
        for (const int shift : {16, 8, 0}) {
            // The rasterizer's colours are multiplied by alpha, and this divides it out again: a
            // level of 64 at alpha 128 becomes 64 * 255 / 128 = 127. The lower bound of 1 avoids a
            // division by zero in fully transparent pixels.
            picture.rgba.push_back(
                static_cast<std::uint8_t>((pixel >> shift & 0xFF) * 255 / std::max(1U, alpha)));
        }
        picture.rgba.push_back(static_cast<std::uint8_t>(alpha));
    }
    return picture;
}

std::uint64_t Window::frames_shown() const {
    return native_->frames_shown_;
}

}  // namespace brisvane::ui

/*
 * Puts the `Desktop` in front of the `EventLoop` it owns, which holds the windows, runs their
 * frames and keeps the typesetter. `run` is only `step` repeated until that returns false. The
 * clipboard goes straight to SDL instead, with `lossy_utf8` there for malformed text in both
 * directions.
 */
#include <algorithm>
#include <cstring>

#include "brisvane/base/utf8.hpp"
#include "brisvane/ui/window.hpp"
#include "native/event_loop.hpp"

namespace brisvane::ui {

Result<std::unique_ptr<Desktop>, std::string> Desktop::open(DesktopOptions options) {
    auto desktop = std::make_unique<Desktop>(std::move(options));
    BRISVANE_TRY(desktop->loop_->start());
    return desktop;
}

Desktop::Desktop(DesktopOptions options)
    : loop_(std::make_unique<detail::EventLoop>(*this, std::move(options))) {}

// `EventLoop` is still an incomplete type in the header, so its `unique_ptr` has to be destroyed
// here.
Desktop::~Desktop() = default;

Result<Window*, std::string> Desktop::open_window(WindowId id, const WindowOptions& options) {
    return loop_->open_window(id, options);
}

Window* Desktop::window(WindowId id) {
    const std::vector<Window*> open = windows();
    // `windows` leaves out closed windows, so an id is free again as soon as its window is closed.
    const auto found = std::ranges::find(open, id, &Window::id);
    return found == open.end() ? nullptr : *found;
}

std::vector<Window*> Desktop::windows() {
    return loop_->windows();
}

Repainter Desktop::repainter() const {
    return loop_->repainter();
}

void Desktop::run(Application& application) {
    // A day only bounds one sleep. It comes to 86,400,000 ms, which fits the 32-bit timeout that
    // SDL takes.
    while (step(application, std::chrono::hours(24))) {
    }
}

bool Desktop::step(Application& application, Clock::duration longest_sleep) {
    return loop_->step(application, longest_sleep);
}

void Desktop::quit() {
    loop_->quit();
}

void Desktop::flush(Application& application) {
    loop_->flush(application);
}

std::string Desktop::clipboard() const {
    const detail::SdlPointer<char> text(SDL_GetClipboardText());
    if (!text) return {};
    std::string copy = is_valid_utf8(text.get()) ? std::string(text.get()) : lossy_utf8(text.get());
    // It may be a password.
    wipe(text.get(), std::strlen(text.get()));
    return copy;
}

void Desktop::set_clipboard(std::string_view text) {
    SDL_SetClipboardText(lossy_utf8(text).c_str());
}

void Desktop::prefer_japanese_font(bool prefer) {
    if (loop_->typesetter().prefer_japanese(prefer)) repainter().repaint_all();
}

Size Desktop::measure(std::string_view text, const TextStyle& style, float wrap_width) {
    return loop_->typesetter().measure(text, style, wrap_width);
}

}  // namespace brisvane::ui

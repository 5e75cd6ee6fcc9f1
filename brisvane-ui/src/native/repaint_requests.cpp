/*
 * Keeps one flag for each open window that says whether a repaint has been asked for, and wakes
 * the event loop when a flag is newly raised. A mutex guards the list, so requests can come from
 * other threads while the loop reads and clears the flags. A window has to be added first:
 * requests for an unknown one are dropped.
 */
#include "native/repaint_requests.hpp"

#include <algorithm>
#include <utility>

#include "native/sdl.hpp"

namespace brisvane::ui {
namespace detail {

void RepaintRequests::add_window(WindowId window) {
    const std::scoped_lock lock(mutex_);
    entries_.push_back({window});
}

void RepaintRequests::remove_window(WindowId window) {
    const std::scoped_lock lock(mutex_);
    std::erase_if(entries_, [&](const Entry& entry) { return entry.window == window; });
}

void RepaintRequests::request(std::optional<WindowId> window) {
    const std::scoped_lock lock(mutex_);
    bool is_new = false;
    for (Entry& entry : entries_) {
        // The exchange has to run for each match, even when is_new is already true, or later
        // windows would miss their flag. Three requests before a frame raise the flag once and
        // push one event.
        if (!window || entry.window == *window) is_new |= !std::exchange(entry.requested, true);
    }
    if (!is_new) return;
    // SDL is running, since it has a window. SDL_PushEvent would wait for the event watchers, and one of
    // them draws frames, which need this mutex.
    SDL_Event wake{.type = SDL_EVENT_USER};
    SDL_PeepEvents(&wake, 1, SDL_ADDEVENT, 0, 0);
}

bool RepaintRequests::is_requested(WindowId window) const {
    const std::scoped_lock lock(mutex_);
    const auto entry = std::ranges::find(entries_, window, &Entry::window);
    return entry != entries_.end() && entry->requested;
}

void RepaintRequests::clear(WindowId window) {
    const std::scoped_lock lock(mutex_);
    const auto entry = std::ranges::find(entries_, window, &Entry::window);
    if (entry != entries_.end()) entry->requested = false;
}

}  // namespace detail

// A Repainter without a request list does nothing.
void Repainter::repaint(WindowId window) const {
    if (requests_) requests_->request(window);
}

void Repainter::repaint_all() const {
    if (requests_) requests_->request(std::nullopt);
}

}  // namespace brisvane::ui

#pragma once

#include <mutex>
#include <vector>

#include "brisvane/ui/window.hpp"

namespace brisvane::ui::detail {

/// The open windows, and which of them other threads have asked to be drawn. A request stands until its
/// frame begins, so a flood of them wakes the event loop once for each frame.
class RepaintRequests {
public:
    void add_window(WindowId window);
    void remove_window(WindowId window);

    /// Nothing means every window. Any thread may call this.
    void request(std::optional<WindowId> window);
    [[nodiscard]] bool is_requested(WindowId window) const;
    void clear(WindowId window);

private:
    struct Entry {
        WindowId window;
        bool requested = false;
    };

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace brisvane::ui::detail

#pragma once

#include <atomic>
#include <memory>
#include <utility>

#include "shell/ids.hpp"

namespace brisvane::app {

/// Lets a tab's task ask for a frame of whichever window holds the tab. Copies share the window.
class RepaintTarget {
public:
    RepaintTarget(ui::Repainter repainter, WindowId window)
        : repainter_(std::move(repainter)), window_(std::make_shared<std::atomic<WindowId>>(window)) {}

    void follow(WindowId window) { *window_ = window; }
    /// Any thread may call this.
    void operator()() const { repainter_.repaint(*window_); }

private:
    ui::Repainter repainter_;
    std::shared_ptr<std::atomic<WindowId>> window_;
};

}  // namespace brisvane::app

#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "brisvane/ui/geometry.hpp"
#include "shell/ids.hpp"

// Where a dragged tab lands.
namespace brisvane::app {

/// The position for the tab at `dragged` when it is let go at `x` in its strip: after every other tab whose
/// middle lies left of that.
std::size_t reorder_position(std::span<const ui::Rect> tabs, std::size_t dragged, float x);

/// A window's place on the desktop, without its frame.
struct WindowArea {
    WindowId window = 0;
    ui::DesktopPoint corner;
    ui::PixelSize size;
};

/// The window that takes a tab let go at `point`; nothing outside every window. The tab's `own` window wins
/// where it overlaps another.
std::optional<WindowId> drop_target_window(ui::DesktopPoint point, WindowId own,
                                           std::span<const WindowArea> windows);

}  // namespace brisvane::app

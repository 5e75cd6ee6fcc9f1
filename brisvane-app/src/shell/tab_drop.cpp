#include "shell/tab_drop.hpp"

namespace brisvane::app {

namespace {

bool contains(const WindowArea& area, ui::DesktopPoint point) {
    return point.x >= area.corner.x && point.x < area.corner.x + area.size.width &&
           point.y >= area.corner.y && point.y < area.corner.y + area.size.height;
}

}  // namespace

std::size_t reorder_position(std::span<const ui::Rect> tabs, std::size_t dragged, float x) {
    std::size_t position = 0;
    for (std::size_t index = 0; index < tabs.size(); ++index) {
        if (index != dragged && tabs[index].center().x < x) ++position;
    }
    return position;
}

std::optional<WindowId> drop_target_window(ui::DesktopPoint point, WindowId own,
                                           std::span<const WindowArea> windows) {
    std::optional<WindowId> hit;
    for (const WindowArea& area : windows) {
        if (contains(area, point) && (!hit || area.window == own)) hit = area.window;
    }
    return hit;
}

}  // namespace brisvane::app

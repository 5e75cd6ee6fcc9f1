/*
 * Turns a window's widget records into what screen readers get, and carries their requests back as
 * actions on the window. A widget goes out as a bare number, which `activate` and `focus` look up
 * again among the window's current records. Nothing is kept here between calls but the pointer to
 * the window.
 */
#include "native/accessible_widgets.hpp"

#include <cmath>

namespace brisvane::ui::detail {
namespace {

platform::AccessibleWidget accessible(const WidgetRecord& record, float scale) {
    const auto pixels = [scale](float points) { return static_cast<int>(std::lround(points * scale)); };
    const bool in_view = !record.visible.empty();
    // A widget with no visible part still gets a box, that of its whole rectangle, and `in_view`
    // tells the two cases apart.
    const Rect rect = in_view ? record.visible : record.rect;
    // The highlight of the menu bar takes the keys, as the focus does.
    const bool highlighted = record.role == Role::MenuTitle && record.selected;
    return {.id = record.id.value(),
            .role = record.role,
            .name = record.label,
            .value = record.value,
            .description = record.description,
            .box = {pixels(rect.left), pixels(rect.top), pixels(rect.right), pixels(rect.bottom)},
            .in_view = in_view,
            .enabled = record.enabled,
            .focusable = record.focusable,
            .focused = record.focused || highlighted,
            .selected = record.selected && !highlighted,
            .expanded = record.expanded};
}

}  // namespace

std::vector<platform::AccessibleWidget> AccessibleWidgets::accessible_widgets() const {
    std::vector<platform::AccessibleWidget> widgets;
    for (const WidgetRecord& record : window_->widgets()) {
        if (!record.blocked) widgets.push_back(accessible(record, window_->scale()));
    }
    return widgets;
}

void AccessibleWidgets::activate(std::uint64_t widget) {
    if (const Id id = id_of(widget)) window_->activate_widget(id);
}

void AccessibleWidgets::focus(std::uint64_t widget) {
    if (const Id id = id_of(widget)) window_->focus_widget(id);
}

// Gives an empty `Id` for a number that no record has now, and the callers then do nothing.
Id AccessibleWidgets::id_of(std::uint64_t widget) const {
    for (const WidgetRecord& record : window_->widgets()) {
        if (record.id.value() == widget) return record.id;
    }
    return {};
}

}  // namespace brisvane::ui::detail

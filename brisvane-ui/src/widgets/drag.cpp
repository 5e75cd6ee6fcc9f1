#include "brisvane/ui/drag.hpp"

#include "frame/context.hpp"

namespace brisvane::ui {

void drag_source(Ui& ui, const Response& widget, std::any item, std::string_view label) {
    detail::Drag& drag = ui.context().drag;
    if (widget.drag_started) drag.item = std::move(item);
    if (widget.dragged) drag.label = label;
}

const std::any& dragged_item(Ui& ui) {
    return ui.context().drag.item;
}

bool dropped_on(Ui& ui, const Response& target) {
    return dragged_item(ui).has_value() && target.enabled && target.contains_pointer &&
           ui.context().pointer.released();
}

bool drop_target(Ui& ui, const Response& target) {
    if (dragged_item(ui).has_value() && target.enabled && target.contains_pointer) {
        ui.painter().outline(target.rect, theme::ACCENT_LINE, 2, theme::RADIUS);
    }
    return dropped_on(ui, target);
}

}  // namespace brisvane::ui

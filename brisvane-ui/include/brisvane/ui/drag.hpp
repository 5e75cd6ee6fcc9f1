#pragma once

// Drag and drop within one window. Escape gives a drag up.

#include <any>

#include "brisvane/ui/ui.hpp"

namespace brisvane::ui {

/// Makes a widget that senses drags carry `item`, with `label` floating at the pointer. Call it in every
/// frame; the label may change. The drag goes on if the widget scrolls out of view.
void drag_source(Ui& ui, const Response& widget, std::any item, std::string_view label);

/// What is being dragged, up to and including the frame of the drop; empty if nothing is.
const std::any& dragged_item(Ui& ui);

/// The same, if it is a `T`.
template <class T>
const T* dragged(Ui& ui) {
    return std::any_cast<T>(&dragged_item(ui));
}

/// Whether the item is let go over `target` in this frame.
bool dropped_on(Ui& ui, const Response& target);

/// `dropped_on`, and outlines `target` while the item is over it. Call it only if it accepts the item.
bool drop_target(Ui& ui, const Response& target);

}  // namespace brisvane::ui

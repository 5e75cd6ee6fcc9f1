#pragma once

#include "frame/context.hpp"

namespace brisvane::ui::detail {

enum class PopupSide : std::uint8_t { Below, Beside };

/// Opens the popup `id` from whatever is being drawn: within a menu, as its submenu.
void open_popup(Ui& ui, Id id, Rect anchor, Popup::Start start);

/// Draws the popup `id` if it is open, and says whether it is.
bool show_popup(Ui& ui, Id id, PopupSide side, float min_width, Content content);

}  // namespace brisvane::ui::detail

#pragma once

#include "brisvane/ui/ui.hpp"

namespace brisvane::app {

/// Floats a column of `card`s over the top right corner of a terminal. It scrolls when they do not fit.
void notice_corner(ui::Ui& ui, ui::Rect terminal, ui::Content cards);

}  // namespace brisvane::app

#pragma once

#include "brisvane/config/background.hpp"
#include "brisvane/ui/ui.hpp"

namespace brisvane::app {

class BackgroundCache;

/// A miniature of the window with `background` behind some sample text. In the custom layout, dragging and
/// the wheel move and resize the picture.
void show_background_preview(ui::Ui& ui, config::Background& background, BackgroundCache& cache, float width);

}  // namespace brisvane::app

#pragma once

#include "brisvane/ui/window.hpp"

namespace brisvane::app {

/// The icon of the program's windows.
ui::Picture app_icon();

}  // namespace brisvane::app

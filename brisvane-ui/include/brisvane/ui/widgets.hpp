#pragma once

// All that a screen needs. See docs/writing-a-screen.md.

#include "brisvane/ui/buttons.hpp"
#include "brisvane/ui/drag.hpp"
#include "brisvane/ui/fields.hpp"
#include "brisvane/ui/labels.hpp"
#include "brisvane/ui/layout.hpp"
#include "brisvane/ui/lists.hpp"
#include "brisvane/ui/menus.hpp"
#include "brisvane/ui/overlays.hpp"

/*
 * Gives screen tests the short name Driver and a containment check on rectangles.
 */
#pragma once

#include <gtest/gtest.h>

#include "brisvane/ui/testing/driver.hpp"
#include "brisvane/ui/widgets.hpp"

namespace brisvane::ui {

using testing::Driver;

// The inner rectangle is enclosed when clipping it to the outer one changes nothing.
inline bool encloses(Rect outer, Rect inner) {
    return outer.intersection(inner) == inner;
}

}  // namespace brisvane::ui

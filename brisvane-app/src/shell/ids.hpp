#pragma once

#include <cstdint>

#include "brisvane/ui/window.hpp"

// Ids only grow, so that of a closed window or tab never names another.
namespace brisvane::app {

/// Names both a window of the workspace and its native window.
using ui::WindowId;

enum class TabId : std::uint64_t {};

}  // namespace brisvane::app

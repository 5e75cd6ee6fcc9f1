#pragma once

#include <functional>

#include "brisvane/base/guarded.hpp"
#include "brisvane/term/terminal.hpp"

namespace brisvane::session {

/// A terminal that a task feeds and the user interface paints. Each holds the lock only briefly.
using SessionShared = Guarded<term::Terminal>;

/// Asks for a new frame of the window that holds the tab. Tasks call it often, from their own threads, and
/// still after the tab is gone.
using RepaintCallback = std::function<void()>;

}  // namespace brisvane::session

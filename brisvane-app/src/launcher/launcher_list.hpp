#pragma once

#include "launcher/launcher_frame.hpp"

namespace brisvane::app {

/// The search results or the tree of profiles, in the room that is left.
void launcher_profile_list(LauncherFrame& frame);

/// Requests what a click on the row does.
void activate_row(LauncherFrame& frame, const LauncherRow& row);

}  // namespace brisvane::app

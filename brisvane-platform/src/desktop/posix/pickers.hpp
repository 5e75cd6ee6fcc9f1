#pragma once

#include "brisvane/platform/file_dialogs.hpp"

namespace brisvane::platform {

/// Nothing when there is no portal to ask, and an empty list when the user cancels.
std::optional<std::vector<Path>> pick_with_portal(const PickRequest& request);

/// Nothing when zenity cannot be started.
std::optional<std::vector<Path>> pick_with_zenity(const PickRequest& request);

}  // namespace brisvane::platform

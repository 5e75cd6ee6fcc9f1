#pragma once

#include "brisvane/platform/file_dialogs.hpp"

namespace brisvane::platform {

/// Each system's dialog; nothing when the system has none to show. The request's start, if it has one, is
/// the absolute path of a folder.
std::optional<std::vector<Path>> show_native_picker(const PickRequest& request);

}  // namespace brisvane::platform

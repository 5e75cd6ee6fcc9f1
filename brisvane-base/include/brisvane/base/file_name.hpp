#pragma once

#include <string_view>

namespace brisvane {

/// Whether Windows opens a device for this file name in any folder, as for "con.txt" or "LPT1".
bool is_device_name(std::string_view name);

}  // namespace brisvane

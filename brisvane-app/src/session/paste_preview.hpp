#pragma once

#include <string>
#include <string_view>

namespace brisvane::app {

/// The first lines of a paste, with the characters that could hide something spelt out.
std::string paste_preview(std::string_view pasted);

}  // namespace brisvane::app

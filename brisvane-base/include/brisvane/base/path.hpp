#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brisvane {

/// A path in the system's own encoding. Convert with the functions below: the class's own
/// conversions throw on names that are not valid Unicode, and on Windows garble all but ASCII.
using Path = std::filesystem::path;

Path path_from_utf8(std::string_view text);

/// The path as UTF-8; nothing when it is not valid Unicode.
std::optional<std::string> path_to_utf8(const Path& path);

/// The path for showing, with U+FFFD for whatever is not valid Unicode.
std::string display_path(const Path& path);

}  // namespace brisvane

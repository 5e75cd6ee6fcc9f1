#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brisvane/base/io_error.hpp"
#include "brisvane/base/path.hpp"

namespace brisvane::platform {

/// The value of a variable; nothing when it is unset, empty or not valid Unicode.
std::optional<std::string> environment_variable(std::string_view name);

/// The arguments after the program's name as UTF-8; it fails when one is not valid Unicode. Pass those of
/// `main`; Windows has them in a lossy code page and is asked again.
IoResult<std::vector<std::string>> command_line_arguments(int argc, const char* const* argv);

/// The name of the language that the user prefers for interfaces, such as "ja-JP" or "ja_JP.UTF-8".
std::optional<std::string> system_ui_language();

/// The file of the running program, if the system tells.
std::optional<Path> program_path();

/// For texts that apply to Windows only.
bool is_windows();

}  // namespace brisvane::platform

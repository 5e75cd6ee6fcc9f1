#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "brisvane/base/path.hpp"
#include "brisvane/base/result.hpp"

// Remote names and paths are bytes that someone else chose, held in `std::string`. They are shown only
// through `escape_remote_name`, and become part of a local path only through `check_local_name`.

namespace brisvane::ssh {

/// The name for showing: backslashes doubled, controls and invisible marks as `\u{1b}`, invalid bytes as
/// `\xff`, and cut with "…" after 1024 characters.
std::string escape_remote_name(std::string_view name);

/// A local path, shown by the same rule, but for the backslashes that separate its folders on Windows.
std::string escape_local_path(const Path& path);

enum class LocalNameProblem {
    Empty,
    DotOrDotDot,
    NotUtf8,
    PathSeparator,
    ControlCharacter,
    BidiCharacter,
    WindowsForbiddenCharacter,
    WindowsDeviceName,
    TrailingDotOrSpace,
    TooLong,
};

std::string describe(LocalNameProblem problem);

/// The name, unchanged, if it can be that of one file in a local folder. The rules of Windows apply on
/// every system.
Result<std::string_view, LocalNameProblem> check_local_name(std::string_view name);

/// The directory and the name with a "/" between them, unless the directory is empty or ends with one.
std::string join_remote_path(std::string_view directory, std::string_view name);

/// The last component of a remote path, ignoring trailing slashes; empty for the root.
std::string_view remote_file_name(std::string_view path);

/// The folder above; the root is its own parent, and a path without "/" has none.
std::optional<std::string> remote_parent_folder(std::string_view path);

/// The last component of a local path, ignoring trailing separators and "."; nothing for a root (a share's
/// too), a bare drive or a path that ends in "..".
std::optional<Path> local_file_name(const Path& path);

/// One end of a transfer: a local path or a remote one.
using TransferPath = std::variant<Path, std::string>;

/// The short name by which a transfer is listed: the path's last component, or all of it if it has none.
std::string transfer_display_name(const TransferPath& path);

}  // namespace brisvane::ssh

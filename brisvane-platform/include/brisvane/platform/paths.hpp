#pragma once

// Questions about the text of a path; none consults the disk.

#include "brisvane/base/path.hpp"

namespace brisvane::platform {

/// Whether Windows would take the path for a network share or a device: it begins with two separators, or
/// with a separator and "?". The answer is the same on every system, since settings travel between them.
bool is_network_path(const Path& path);

/// Whether the system takes the path as it stands, whatever the current folder and drive. On Windows that is
/// a drive with a separator ("C:\x"), a share ("\\server\share", "//server/share") or a path in the extended
/// or the device namespace ("\\?\C:\x", "\\?\UNC\server\share", "\\.\pipe\x"); a path that begins with one
/// separator, or with a drive and no separator, depends on them.
bool is_absolute_path(const Path& path);

/// What follows the root of the path as the system reads it: "a\b" for "\\server\share\a\b" and for
/// "\\?\C:\a\b" on Windows, "a/b" for "/a/b" elsewhere.
Path below_root(const Path& path);

/// Whether the components are the same. Repeated and trailing separators and "." make no difference; letter
/// case does, and ".." is not resolved.
bool same_path(const Path& left, const Path& right);

/// Whether `path` is `folder` or lies below it, comparing as `same_path` does.
bool is_within(const Path& path, const Path& folder);

/// The folder that holds `path`: "." for a bare name.
Path folder_of(const Path& path);

}  // namespace brisvane::platform

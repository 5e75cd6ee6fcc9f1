#pragma once

// Questions about the text of a path; none consults the disk.

#include "brisvane/base/path.hpp"

namespace brisvane::platform {

/// Whether Windows would take the path for a network share or a device: it begins with two separators, or
/// with a separator and "?". The answer is the same on every system, since settings travel between them.
bool is_network_path(const Path& path);

/// Whether the components are the same. Repeated and trailing separators and "." make no difference; letter
/// case does, and ".." is not resolved.
bool same_path(const Path& left, const Path& right);

/// Whether `path` is `folder` or lies below it, comparing as `same_path` does.
bool is_within(const Path& path, const Path& folder);

/// The folder that holds `path`: "." for a bare name.
Path folder_of(const Path& path);

}  // namespace brisvane::platform

#pragma once

#include <optional>

#include "brisvane/base/path.hpp"

namespace brisvane::platform {

/// The program's folders for the current user. They need not exist.
struct UserFolders {
    /// Settings, profiles, known hosts and background images.
    Path config_dir;
    /// The default home of logs and recordings.
    Path data_dir;
};

/// Under the roaming and the local application data on Windows, under the XDG base folders elsewhere.
std::optional<UserFolders> project_dirs();

/// The user's profile folder on Windows, `$HOME` elsewhere.
std::optional<Path> home_dir();

/// The user's OpenSSH folder, ".ssh" in the home folder, where the usual key files and known hosts lie.
std::optional<Path> ssh_dir();

/// The folder that holds the running program.
std::optional<Path> program_dir();

/// Whether the first component is exactly "~".
bool starts_with_home(const Path& path);

/// The path with a first component "~" replaced by the home folder. It comes back unchanged when the home
/// folder is unknown, and never becomes a network path.
Path expand_home_path(const Path& path);

}  // namespace brisvane::platform

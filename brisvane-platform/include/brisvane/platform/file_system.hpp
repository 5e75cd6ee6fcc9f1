#pragma once

// Operations on paths. They block, and their errors do not name the path.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "brisvane/base/io_error.hpp"
#include "brisvane/base/path.hpp"

namespace brisvane::platform {

enum class FileKind : std::uint8_t {
    File,
    Folder,
    /// A symbolic link or a junction.
    Link,
    Other,
};

struct Metadata {
    FileKind kind = FileKind::Other;
    std::uint64_t size = 0;
    /// The POSIX permission bits; 0 on Windows, which has none.
    std::uint32_t mode = 0;
    /// When its content was last written.
    std::chrono::system_clock::time_point modified;
    /// Still carries the mark that an owner-only temporary file has until it takes its target's name: what a
    /// write that was cut short leaves. No copy or editor gives a file that mark.
    bool unfinished = false;

    [[nodiscard]] bool accessible_by_others() const { return (mode & 0077U) != 0; }
    [[nodiscard]] bool writable_by_others() const { return (mode & 0022U) != 0; }
};

/// Who may use a new file or folder. On Windows it inherits from its folder either way.
enum class Access : std::uint8_t { Default, OwnerOnly };

/// What a rename does when its target exists.
enum class IfExists : std::uint8_t { Fail, Replace };

/// What the path leads to, following links.
IoResult<Metadata> metadata(const Path& path);

/// What the path itself is, without following a link at its end.
IoResult<Metadata> link_metadata(const Path& path);

/// The names in a folder, without "." and "..", in the system's order. It stops after `max_names`.
IoResult<std::vector<Path>> list_folder(const Path& folder,
                                        std::size_t max_names = std::numeric_limits<std::size_t>::max());

/// Creates one folder; it fails when the parent is missing or the name is taken.
IoResult<void> create_folder(const Path& folder, Access access = Access::Default);

/// Creates a folder and its missing parents; it succeeds when the folder is there already.
IoResult<void> create_folders(const Path& folder, Access access = Access::Default);

IoResult<void> remove_file(const Path& path);

/// Renames in one step, within a volume.
IoResult<void> rename_file(const Path& from, const Path& to, IfExists if_exists);

/// The path as seen from the current folder; it need not exist.
IoResult<Path> absolute_path(const Path& path);

/// The absolute path of something that exists, with every link resolved.
IoResult<Path> resolve_path(const Path& path);

}  // namespace brisvane::platform

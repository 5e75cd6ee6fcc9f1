/*
 * Wraps the system's file calls so that failures come back as `IoResult` values. Each path passed
 * as a C string is first checked for NUL characters, because the call would stop at one and act on
 * a different name. `metadata` follows a link at the end of the path and `link_metadata` describes
 * the link itself; both get their result from `metadata_from`, as `File::metadata` does for an
 * open file.
 */
#include "brisvane/platform/file_system.hpp"

#include <cstdio>
#include <string_view>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "brisvane/base/scope_exit.hpp"
#include "input_checks.hpp"
#include "posix/system.hpp"

namespace brisvane::platform {
namespace {

FileKind kind_of(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::File;
    if (S_ISDIR(mode)) return FileKind::Folder;
    return S_ISLNK(mode) ? FileKind::Link : FileKind::Other;
}

IoResult<Metadata> read_metadata(const Path& path, int flags) {
    BRISVANE_TRY(check_no_nul(path));
    struct stat status{};
    if (::fstatat(AT_FDCWD, path.c_str(), &status, flags) != 0) return last_error();
    return metadata_from(status);
}

}  // namespace

Metadata metadata_from(const struct stat& status) {
    const auto modified =
        std::chrono::seconds(status.st_mtim.tv_sec) + std::chrono::nanoseconds(status.st_mtim.tv_nsec);
    const FileKind kind = kind_of(status.st_mode);
    // Drops the file type and keeps the permission bits: 0100200 is a regular file with mode 0200,
    // the mode of an unfinished temporary file.
    const std::uint32_t mode = status.st_mode & 07777U;
    return {kind, static_cast<std::uint64_t>(status.st_size), mode,
            std::chrono::system_clock::time_point(
                std::chrono::duration_cast<std::chrono::system_clock::duration>(modified)),
            kind == FileKind::File && mode == UNFINISHED_MODE};
}

IoResult<Metadata> metadata(const Path& path) {
    return read_metadata(path, 0);
}

IoResult<Metadata> link_metadata(const Path& path) {
    return read_metadata(path, AT_SYMLINK_NOFOLLOW);
}

IoResult<std::vector<Path>> list_folder(const Path& folder, std::size_t max_names) {
    BRISVANE_TRY(check_no_nul(folder));
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return last_error();
    const ScopeExit close_listing([&] { ::closedir(listing); });

    std::vector<Path> names;
    while (names.size() < max_names) {
        // readdir returns null both at the end and on failure, and only errno, cleared beforehand,
        // tells them apart.
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr && errno != 0) return last_error();
        if (entry == nullptr) break;
        const std::string_view name = entry->d_name;
        // The name is copied, since the next readdir may overwrite the entry.
        if (name != "." && name != "..") names.emplace_back(name);
    }
    return names;
}

IoResult<void> create_folder(const Path& folder, Access access) {
    BRISVANE_TRY(check_no_nul(folder));
    if (::mkdir(folder.c_str(), access == Access::OwnerOnly ? 0700 : 0777) != 0) return last_error();
    return {};
}

IoResult<void> remove_file(const Path& path) {
    BRISVANE_TRY(check_no_nul(path));
    if (::unlink(path.c_str()) != 0) return last_error();
    return {};
}

IoResult<void> rename_file(const Path& from, const Path& to, IfExists if_exists) {
    BRISVANE_TRY(check_no_nul(from));
    BRISVANE_TRY(check_no_nul(to));
    const unsigned flags = if_exists == IfExists::Fail ? RENAME_NOREPLACE : 0;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) == 0) return {};
    // Only a refused RENAME_NOREPLACE leads on to the link below; a taken name gives EEXIST and
    // returns here.
    if (flags == 0 || errno != EINVAL) return last_error();

    // Network file systems lack the flag; a new link refuses a taken name just as well.
    if (::link(from.c_str(), to.c_str()) != 0) return last_error();
    // Until this succeeds the file has both names; if it fails, the caller gets the error and both
    // remain.
    return remove_file(from);
}

// Works from the text and the current folder: links stay in the path, which need not exist.
IoResult<Path> absolute_path(const Path& path) {
    std::error_code error;
    Path absolute = std::filesystem::absolute(path, error);
    if (error) return fail(IoError::from_os(error.value()));
    return absolute;
}

// Follows every link, and fails unless the whole path exists.
IoResult<Path> resolve_path(const Path& path) {
    BRISVANE_TRY(check_no_nul(path));
    std::error_code error;
    Path resolved = std::filesystem::canonical(path, error);
    if (error) return fail(IoError::from_os(error.value()));
    return resolved;
}

}  // namespace brisvane::platform

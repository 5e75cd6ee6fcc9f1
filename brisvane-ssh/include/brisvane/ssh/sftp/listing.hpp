#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "brisvane/ssh/sftp/session.hpp"

// Each of these can be cancelled at any moment, and leaves nothing open on the server.

namespace brisvane::ssh {

inline constexpr std::uint64_t MAX_LISTING_ENTRIES = 50'000;
inline constexpr std::uint64_t MAX_LISTING_NAME_BYTES = 16ULL << 20;

enum class RemoteKind { File, Directory, Link, Other };

struct RemoteEntry {
    /// As the server sent it: see names.hpp.
    std::string name;
    RemoteKind kind = RemoteKind::Other;
    std::optional<std::uint64_t> size;
    /// The low twelve bits of the mode.
    std::optional<std::uint32_t> permissions;
    /// Seconds since 1970-01-01 UTC.
    std::optional<std::uint32_t> modified;

    bool operator==(const RemoteEntry&) const = default;
};

struct RemoteListing {
    std::string path;
    /// In the server's order, without "." and "..".
    std::vector<RemoteEntry> entries;
    /// The listing stopped at a limit.
    bool truncated = false;

    bool operator==(const RemoteListing&) const = default;
};

/// The absolute path that the server resolves `path` to; "." is the folder in which the session starts.
Task<SftpResult<std::string>> sftp_realpath_step(SftpHandle sftp, std::string path);

/// What is at the path. A symbolic link is reported as itself.
Task<SftpResult<RemoteEntry>> stat_remote(SftpHandle sftp, std::string path);

/// The entries of a directory, up to the limits. The listing's path is the one given.
Task<SftpResult<RemoteListing>> list_remote_directory(SftpHandle sftp, std::string path,
                                                      std::uint64_t max_entries = MAX_LISTING_ENTRIES,
                                                      std::uint64_t max_name_bytes = MAX_LISTING_NAME_BYTES);

}  // namespace brisvane::ssh

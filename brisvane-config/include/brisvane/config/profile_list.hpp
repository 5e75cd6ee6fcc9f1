#pragma once

// The content of profiles.toml. Each member bears the name of its key.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brisvane/base/path.hpp"
#include "brisvane/config/background.hpp"
#include "brisvane/config/error.hpp"
#include "brisvane/config/forward.hpp"
#include "brisvane/config/issue.hpp"
#include "brisvane/config/toml_value.hpp"

namespace brisvane::config {

enum class Protocol : std::uint8_t { Ssh, Telnet };

constexpr std::uint16_t default_port(Protocol protocol) {
    return protocol == Protocol::Telnet ? 23 : 22;
}

struct StoredProfile {
    /// Unique within the folder.
    std::string name;
    /// Absent at the top level.
    std::optional<std::string> folder;
    Protocol protocol = Protocol::Ssh;
    std::string host;
    std::uint16_t port = default_port(Protocol::Ssh);
    std::optional<std::string> user;
    /// As written: "~" is not expanded.
    std::vector<Path> identity_files;
    std::optional<std::uint16_t> columns;
    std::optional<std::uint16_t> rows;
    bool log_on_connect = false;
    bool record_on_connect = false;
    /// For Telnet, the path of the SSH profile to connect through.
    std::optional<std::string> jump_host;
    bool require_post_quantum = false;
    bool compat_mode = false;
    std::optional<Background> background;
    std::vector<Forward> forwards;
    TomlTable extra;

    bool operator==(const StoredProfile&) const = default;
};

/// Defaults for the profiles directly in one folder.
struct FolderSettings {
    std::string folder;
    std::optional<std::string> user;
    std::vector<Path> identity_files;
    std::optional<Background> background;
    TomlTable extra;

    bool operator==(const FolderSettings&) const = default;
};

struct ProfileList {
    /// Folders that nothing else implies.
    std::vector<std::string> folders;
    /// A folder listed here comes before its siblings that are listed later or not at all.
    std::vector<std::string> folder_order;
    std::vector<std::string> collapsed_folders;
    std::vector<FolderSettings> folder_settings;
    std::vector<StoredProfile> profiles;
    TomlTable extra;

    bool operator==(const ProfileList&) const = default;
};

/// Every problem of the list, warnings included.
IssueList validate_profile_list(const ProfileList& list);

/// Appends the problems of one profile on its own, with key paths below `prefix`, which may be empty.
void validate_profile(IssueList& issues, std::string_view prefix, const StoredProfile& profile);

/// Appends the problems of a folder's defaults, but not those of its path.
void validate_folder_settings(IssueList& issues, std::string_view prefix, const FolderSettings& settings);

/// The valid list that the text of a profiles.toml holds; `path` only names the file in errors.
ConfigResult<ProfileList> read_profile_list(const Path& path, std::string_view text);

/// The text of profiles.toml, or why there is none that could be read back.
Result<std::string, SerializeProblem> serialize_profile_list(const ProfileList& list);

}  // namespace brisvane::config

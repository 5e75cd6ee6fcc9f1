#pragma once

// The file that carries settings and profiles to another computer, and the review of what importing one
// changes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "brisvane/base/path.hpp"
#include "brisvane/config/app_config.hpp"
#include "brisvane/config/error.hpp"
#include "brisvane/config/profile_list.hpp"

namespace brisvane::config {

inline constexpr std::string_view EXPORT_KIND = "brisvane-export";
inline constexpr std::string_view DEFAULT_EXPORT_FILE_NAME = "brisvane-export.toml";

struct ExportFile {
    std::string kind{EXPORT_KIND};
    std::vector<std::string> folders;
    std::vector<std::string> folder_order;
    AppConfig config;
    std::vector<FolderSettings> folder_settings;
    std::vector<StoredProfile> profiles;

    bool operator==(const ExportFile&) const = default;
};

/// The problems of the settings and then of the profiles, with the key paths of the stored files.
IssueList validate_export_file(const ExportFile& file);

/// The valid export that a text holds; `path` only names the file in errors.
ConfigResult<ExportFile> parse_export_file(const Path& path, std::string_view text);

/// The text of an export file, or why there is none that could be read back.
Result<std::string, SerializeProblem> serialize_export_file(const ExportFile& file);

/// Reads and validates an export file; a missing file is an error.
ConfigResult<ExportFile> read_export_file(const Path& path);

/// Validates the settings and the profiles and writes them to `path`, replacing any file there.
ConfigResult<void> write_export_file(const Path& path, const AppConfig& config, const ProfileList& list);

struct ProfileReview {
    /// The position in `ExportFile::profiles`.
    std::size_t index = 0;
    /// An existing or an earlier imported profile has this folder and name, so this one is not to be added.
    bool clash = false;
    bool compat_mode = false;
    /// One of its forwards listens beyond this computer.
    bool open_listener = false;

    bool operator==(const ProfileReview&) const = default;
};

/// One review for each imported profile, in their order.
std::vector<ProfileReview> review_imported_profiles(std::span<const StoredProfile> imported,
                                                    std::span<const StoredProfile> current);

/// The list with those profiles, folders and folder settings of the import that it lacks. Nothing that it
/// has is changed, and the new profiles come last.
ProfileList merge_import(ProfileList list, const ExportFile& import);

enum class ConfigChangeRisk : std::uint8_t {
    ClipboardWriteEnabled,
    ClipboardLimitRaised,
    ImageLimitRaised,
    AuthMethodAdded,
};

/// What the imported settings allow that the current ones do not, in the order of the enumeration.
std::vector<ConfigChangeRisk> risky_config_changes(const AppConfig& imported, const AppConfig& current);

/// Whether the settings differ in anything but the spelling of a path.
bool app_config_differs(const AppConfig& left, const AppConfig& right);

}  // namespace brisvane::config

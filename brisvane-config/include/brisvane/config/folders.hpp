#pragma once

// Folders of profiles. A folder has no record of its own: it is named by its levels joined by "/", and it
// exists while an entry of `folders`, a `FolderSettings` or a profile lies in it. Paths compare byte for
// byte.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "brisvane/config/profile_list.hpp"

namespace brisvane::config {

/// The most levels of a valid folder path, so that a folder tree can be walked by recursion.
inline constexpr std::size_t MAX_FOLDER_LEVELS = 256;

/// The levels of a path from the top, without empty ones.
std::vector<std::string_view> folder_levels(std::string_view path);

/// The path with every level trimmed and empty ones dropped; nothing when no level is left.
std::optional<std::string> normalize_folder_path(std::string_view text);

/// The trimmed name of one level; nothing when it is empty or holds "/" or a disallowed character.
std::optional<std::string> check_folder_name(std::string_view text);

/// The path of `name` in `parent`, which is empty for the top level.
std::string join_folder_path(std::string_view parent, std::string_view name);

/// The last level of a path.
std::string_view folder_leaf_name(std::string_view path);

/// All levels but the last; empty for a folder at the top level.
std::string_view folder_parent_path(std::string_view path);

/// `path` with its first `old_length` bytes replaced by `new_prefix`.
std::string replace_folder_prefix(std::string_view path, std::size_t old_length, std::string_view new_prefix);

/// Whether `path` is present and is `folder` or lies below it.
bool is_in_folder(std::optional<std::string_view> path, std::string_view folder);

/// Whether the folder exists in the list.
bool folder_known(const ProfileList& list, std::string_view path);

/// Makes the folder exist; an absent or empty path changes nothing.
void add_folder(ProfileList& list, std::optional<std::string_view> path);

/// Drops from `folders` what is repeated or implied, and from the order and the collapsed folders what is
/// repeated or gone.
void tidy_folders(ProfileList& list);

/// Moves a folder with everything in it, and tidies. The caller sees to it that `new_path` is free.
void rename_folder(ProfileList& list, std::string_view old_path, std::string_view new_path);

/// Expands the folder and all folders above it.
void drop_collapsed_folder(ProfileList& list, std::optional<std::string_view> path);

/// Replaces the defaults of a folder, and tidies. Settings that set nothing are not stored, but their folder
/// stays.
void set_folder_settings(ProfileList& list, FolderSettings settings);

/// Copies of the settings in and below `source`, in list order, moved to `new_root`.
std::vector<FolderSettings> settings_under_folder(std::span<const FolderSettings> settings,
                                                  std::string_view source, std::string_view new_root);

/// Copies of the profiles in and below `source`, in list order, moved to `new_root`.
std::vector<StoredProfile> profiles_under_folder(std::span<const StoredProfile> profiles,
                                                 std::string_view source, std::string_view new_root);

}  // namespace brisvane::config

#pragma once

// Finding and searching profiles. Pointers that come back point into the arguments.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "brisvane/config/profile_list.hpp"

namespace brisvane::config {

/// The folder, "/" and the name; the name alone at the top level.
std::string profile_path(const StoredProfile& profile);

/// The profile with this path; null when there is none, or more than one.
const StoredProfile* find_profile_by_path(std::span<const StoredProfile> profiles, std::string_view path);

/// The first profile with this folder and name, or null.
const StoredProfile* find_profile(std::span<const StoredProfile> profiles,
                                  std::optional<std::string_view> folder, std::string_view name);

/// The first settings of exactly this folder, or null.
const FolderSettings* find_folder_settings(std::span<const FolderSettings> settings,
                                           std::optional<std::string_view> folder);

/// A copy of the profile with its own folder's user, key files and background where it sets none.
StoredProfile profile_with_folder_defaults(std::span<const FolderSettings> settings, StoredProfile profile);

/// The profile's background, or else its own folder's, or null.
const Background* profile_background(std::span<const FolderSettings> settings, const StoredProfile& profile);

/// The positions of the profiles whose name, host or folder holds the trimmed query in any letter case,
/// ordered by folder and then by name.
std::vector<std::size_t> search_profiles(std::span<const StoredProfile> profiles, std::string_view query);

/// How well a profile answers a trimmed, lower-case query: 0 when it is the name or the host, 1 when it
/// begins the name, 2 when it is in the name, else 3.
unsigned profile_search_rank(const StoredProfile& profile, std::string_view folded_query);

/// The result of `search_profiles` with the better ranks first.
std::vector<std::size_t> search_profiles_by_rank(std::span<const StoredProfile> profiles,
                                                 std::string_view query);

}  // namespace brisvane::config

/*
 * Finds profiles by path, by folder and name, or by search text, and fills gaps in a profile from
 * the settings of its folder. Lookups return pointers into the caller's records, and searches
 * return indices, so both hold only while those records stay in place. Searching sorts by folder
 * and name first, and the ranked search then sorts that result again.
 */
#include "brisvane/config/profile.hpp"

#include <algorithm>

#include "brisvane/base/text.hpp"
#include "brisvane/config/folders.hpp"
#include "sort_by_key.hpp"

namespace brisvane::config {
namespace {

// Expects the query in lower case already. An empty one matches every profile, and the folder is
// searched as a whole path, so a query may span a '/'.
bool matches(const StoredProfile& profile, std::string_view folded_query) {
    const auto holds_query = [&](std::string_view text) { return to_lower(text).contains(folded_query); };
    return folded_query.empty() || holds_query(profile.name) || holds_query(profile.host) ||
           (profile.folder && holds_query(*profile.folder));
}

// Sorts like the list of folder levels followed by the name: a NUL ends each level and another the list, and
// no valid name holds one.
std::string search_order_key(const StoredProfile& profile) {
    std::string key;
    if (profile.folder) {
        // "Work/EU" with the name "Db" gives "work", NUL, "eu", NUL, NUL, "db". As NUL sorts
        // before other characters, profiles directly in a folder come before those in its
        // subfolders, and profiles without a folder come first.
        for (const std::string_view level : folder_levels(*profile.folder))
            key.append(to_lower(level)) += '\0';
    }
    return key + '\0' + to_lower(profile.name);
}

}  // namespace

std::string profile_path(const StoredProfile& profile) {
    return profile.folder ? *profile.folder + "/" + profile.name : profile.name;
}

const StoredProfile* find_profile_by_path(std::span<const StoredProfile> profiles, std::string_view path) {
    const StoredProfile* found = nullptr;
    for (const StoredProfile& profile : profiles) {
        // The suffix test spares building a path for most profiles that cannot match.
        if (!path.ends_with(profile.name) || profile_path(profile) != path) continue;
        // Two profiles can share a path, for example "b/c" in "a" and "c" in "a/b". An ambiguous
        // path finds nothing, rather than whichever comes first.
        if (found != nullptr) return nullptr;
        found = &profile;
    }
    return found;
}

const StoredProfile* find_profile(std::span<const StoredProfile> profiles,
                                  std::optional<std::string_view> folder, std::string_view name) {
    const auto found = std::ranges::find_if(profiles, [&](const StoredProfile& profile) {
        return profile.name == name && profile.folder == folder;
    });
    return found == profiles.end() ? nullptr : &*found;
}

// Looks for exactly this folder; settings of parent folders are not inherited.
const FolderSettings* find_folder_settings(std::span<const FolderSettings> settings,
                                           std::optional<std::string_view> folder) {
    if (!folder) return nullptr;
    const auto found = std::ranges::find(settings, *folder, &FolderSettings::folder);
    return found == settings.end() ? nullptr : &*found;
}

StoredProfile profile_with_folder_defaults(std::span<const FolderSettings> settings, StoredProfile profile) {
    if (const FolderSettings* defaults = find_folder_settings(settings, profile.folder)) {
        if (!profile.user) profile.user = defaults->user;
        // The list is taken over whole or not at all; the two are not merged.
        if (profile.identity_files.empty()) profile.identity_files = defaults->identity_files;
        if (!profile.background) profile.background = defaults->background;
    }
    return profile;
}

// Has the same precedence as `profile_with_folder_defaults` but copies nothing. The result points
// into `profile` or `settings`.
const Background* profile_background(std::span<const FolderSettings> settings, const StoredProfile& profile) {
    if (profile.background) return &*profile.background;
    const FolderSettings* defaults = find_folder_settings(settings, profile.folder);
    return defaults != nullptr && defaults->background ? &*defaults->background : nullptr;
}

std::vector<std::size_t> search_profiles(std::span<const StoredProfile> profiles, std::string_view query) {
    const std::string folded_query = to_lower(trim(query));
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        if (matches(profiles[i], folded_query)) found.push_back(i);
    }
    sort_by_key(found, [&](std::size_t index) { return search_order_key(profiles[index]); });
    return found;
}

// Lower is better. For "db", a profile named "db" gets 0, "db-1" gets 1, "mydb" gets 2, and "web"
// on the host "db.local" gets 3.
unsigned profile_search_rank(const StoredProfile& profile, std::string_view folded_query) {
    const std::string name = to_lower(profile.name);
    if (name == folded_query || to_lower(profile.host) == folded_query) return 0;
    if (name.starts_with(folded_query)) return 1;
    return name.contains(folded_query) ? 2 : 3;
}

std::vector<std::size_t> search_profiles_by_rank(std::span<const StoredProfile> profiles,
                                                 std::string_view query) {
    const std::string folded_query = to_lower(trim(query));
    std::vector<std::size_t> found = search_profiles(profiles, query);
    // Depends on `sort_by_key` leaving equal ranks in the order that `search_profiles` gave them.
    sort_by_key(found, [&](std::size_t index) { return profile_search_rank(profiles[index], folded_query); });
    return found;
}

}  // namespace brisvane::config

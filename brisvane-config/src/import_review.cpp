/*
 * Compares an import with the current settings and merges its folders and profiles. The review
 * marks name clashes, open listeners and riskier settings for the caller, and `merge_import` uses
 * it to leave clashing profiles out. What is already in the list takes precedence over the import.
 */
#include <algorithm>

#include "brisvane/config/export.hpp"
#include "brisvane/config/folders.hpp"
#include "brisvane/config/profile.hpp"
#include "brisvane/platform/paths.hpp"
#include "profile_names.hpp"

namespace brisvane::config {
namespace {

bool listens_beyond_this_computer(const Forward& forward) {
    return !classify_bind_address(forward.bind_address);
}

bool raises_a_limit(const ImageLimits& imported, const ImageLimits& current) {
    return imported.max_encoded_bytes > current.max_encoded_bytes ||
           imported.max_pixels > current.max_pixels || imported.max_session_bytes > current.max_session_bytes;
}

// Neither a removed method nor a changed order counts.
bool adds_a_method(const AuthConfig& imported, const AuthConfig& current) {
    return std::ranges::any_of(imported.methods, [&](AuthMethod method) {
        return std::ranges::count(current.methods, method) == 0;
    });
}

void adopt_spelling(std::optional<Path>& path, const std::optional<Path>& other) {
    if (path && other && platform::same_path(*path, *other)) path = other;
}

}  // namespace

std::vector<ProfileReview> review_imported_profiles(std::span<const StoredProfile> imported,
                                                    std::span<const StoredProfile> current) {
    ProfileNames names;
    // Current profiles claim their names first, so a clash falls on the imported one. The imported
    // profiles share the same `names`, so an earlier one can affect a later one.
    for (const StoredProfile& profile : current) names.claim(profile);

    std::vector<ProfileReview> reviews;
    reviews.reserve(imported.size());
    for (const StoredProfile& profile : imported) {
        reviews.push_back({
            .index = reviews.size(),
            .clash = !names.claim(profile),
            .compat_mode = profile.compat_mode,
            .open_listener = std::ranges::any_of(profile.forwards, listens_beyond_this_computer),
        });
    }
    return reviews;
}

ProfileList merge_import(ProfileList list, const ExportFile& import) {
    for (const ProfileReview& review : review_imported_profiles(import.profiles, list.profiles)) {
        // Only a clash keeps a profile out; `compat_mode` and `open_listener` do not.
        if (!review.clash) list.profiles.push_back(import.profiles[review.index]);
    }
    for (const std::string& folder : import.folders) {
        if (folder_known(list, folder)) continue;
        add_folder(list, folder);
        // A new "a/b" makes a listed "a" redundant, so the lists are tidied after each addition.
        tidy_folders(list);
    }
    for (const FolderSettings& settings : import.folder_settings) {
        if (!find_folder_settings(list.folder_settings, settings.folder)) set_folder_settings(list, settings);
    }
    for (const std::string& folder : import.folder_order) {
        // Comes after profiles, folders and settings, because those decide which folders are
        // known. New entries go behind the current order.
        if (std::ranges::count(list.folder_order, folder) == 0 && folder_known(list, folder)) {
            list.folder_order.push_back(folder);
        }
    }
    return list;
}

std::vector<ConfigChangeRisk> risky_config_changes(const AppConfig& imported, const AppConfig& current) {
    using enum ConfigChangeRisk;
    std::vector<ConfigChangeRisk> risks;
    // The size limit has no effect while clipboard writing is off, so raising it counts only if
    // the import has writing on. Turning it on with a higher limit gives both risks.
    if (imported.clipboard.osc52_write) {
        if (!current.clipboard.osc52_write) risks.push_back(ClipboardWriteEnabled);
        if (imported.clipboard.osc52_max_bytes > current.clipboard.osc52_max_bytes) {
            risks.push_back(ClipboardLimitRaised);
        }
    }
    if (raises_a_limit(imported.images, current.images)) risks.push_back(ImageLimitRaised);
    if (adds_a_method(imported.auth, current.auth)) risks.push_back(AuthMethodAdded);
    return risks;
}

bool app_config_differs(const AppConfig& left, const AppConfig& right) {
    // Works on a copy in which paths to the same place take the spelling of `right`, so that the
    // spelling alone is no difference. A path set on one side only still counts as one.
    AppConfig respelled = left;
    adopt_spelling(respelled.logging.directory, right.logging.directory);
    adopt_spelling(respelled.recording.directory, right.recording.directory);
    adopt_spelling(respelled.appearance.background.image, right.appearance.background.image);
    return respelled != right;
}

}  // namespace brisvane::config

/*
 * Holds the rules for folder paths, which are names joined by '/', and the edits that keep the
 * folder lists of a `ProfileList` consistent. A folder exists if it is listed, or if settings, a
 * profile or a deeper folder lie in it. `folders` therefore needs to list just the ones that
 * nothing else implies. `rename_folder` and `set_folder_settings` end with `tidy_folders`, which
 * restores that state; `add_folder` leaves this to its caller.
 */
#include "brisvane/config/folders.hpp"

#include <algorithm>
#include <unordered_set>

#include "brisvane/base/text.hpp"

namespace brisvane::config {
namespace {

using FolderSet = std::unordered_set<std::string_view>;

std::string* folder_of(FolderSettings& settings) {
    return &settings.folder;
}

std::string* folder_of(StoredProfile& profile) {
    return profile.folder ? &*profile.folder : nullptr;
}

// For "a" renamed to "x", "a/b" becomes "x/b" while "ab" stays. A null path belongs to a profile
// without a folder.
void move_if_inside(std::string* path, std::string_view old_root, std::string_view new_root) {
    if (path != nullptr && is_in_folder(*path, old_root))
        *path = replace_folder_prefix(*path, old_root.size(), new_root);
}

template <class Record>
std::vector<Record> copies_under(std::span<const Record> records, std::string_view source,
                                 std::string_view new_root) {
    std::vector<Record> copies;
    for (const Record& record : records) {
        // The copy is changed inside the new vector, so the source records keep their folders.
        if (is_in_folder(record.folder, source))
            move_if_inside(folder_of(copies.emplace_back(record)), source, new_root);
    }
    return copies;
}

// A folder in the set has its ancestors in it already.
void add_with_ancestors(FolderSet& set, std::string_view path) {
    while (set.insert(path).second && path.contains('/')) path = folder_parent_path(path);
}

// The folders that exist whether `folders` lists them or not.
FolderSet implied_folders(const ProfileList& list) {
    FolderSet implied;
    for (const std::string& path : list.folders) {
        // A listed folder implies its parents but not itself; otherwise the list would keep no
        // folder at all.
        if (path.contains('/')) add_with_ancestors(implied, folder_parent_path(path));
    }
    for (const FolderSettings& settings : list.folder_settings) add_with_ancestors(implied, settings.folder);
    for (const StoredProfile& profile : list.profiles) {
        if (profile.folder) add_with_ancestors(implied, *profile.folder);
    }
    return implied;
}

// The first occurrence of each path that is in the set.
std::vector<std::string> each_once(const std::vector<std::string>& paths, FolderSet wanted) {
    std::vector<std::string> kept;
    for (const std::string& path : paths) {
        // Erasing marks a path as used, so a second occurrence is dropped. The set is taken by
        // value, which lets the caller use its own again.
        if (wanted.erase(path) > 0) kept.push_back(path);
    }
    return kept;
}

}  // namespace

// Skips empty levels, so "/a//b/" gives "a" and "b". The results are views into `path`, which must
// outlive them.
std::vector<std::string_view> folder_levels(std::string_view path) {
    auto levels = split(path, '/');
    std::erase(levels, std::string_view());
    return levels;
}

// Trims each level and drops the blank ones: " a / / b" becomes "a/b". No value means that nothing
// was left.
std::optional<std::string> normalize_folder_path(std::string_view text) {
    std::string path;
    for (const std::string_view level : split(text, '/')) {
        if (const auto name = trim(level); !name.empty()) path.append(path.empty() ? "" : "/").append(name);
    }
    return path.empty() ? std::nullopt : std::optional(std::move(path));
}

// Accepts a single level, so a '/' is refused here and not taken as a separator.
std::optional<std::string> check_folder_name(std::string_view text) {
    const std::string_view name = trim(text);
    if (name.empty() || name.contains('/') || has_disallowed_chars(name)) return std::nullopt;
    return std::string(name);
}

std::string join_folder_path(std::string_view parent, std::string_view name) {
    return std::string(parent).append(parent.empty() ? "" : "/").append(name);
}

std::string_view folder_leaf_name(std::string_view path) {
    return path.contains('/') ? path.substr(path.rfind('/') + 1) : path;
}

std::string_view folder_parent_path(std::string_view path) {
    return path.contains('/') ? path.substr(0, path.rfind('/')) : std::string_view();
}

// `old_length` must not exceed the path, or `substr` throws. The remainder keeps its slash: "a/b"
// with length 1 and "x/y" gives "x/y/b".
std::string replace_folder_prefix(std::string_view path, std::size_t old_length,
                                  std::string_view new_prefix) {
    return std::string(new_prefix).append(path.substr(old_length));
}

bool is_in_folder(std::optional<std::string_view> path, std::string_view folder) {
    // The character after the prefix must be a slash, so "ab" does not lie in "a". The size is
    // compared first, which keeps the index in range.
    return path && path->starts_with(folder) &&
           (path->size() == folder.size() || (*path)[folder.size()] == '/');
}

// Also true for ancestors: a profile in "a/b" makes "a" known.
bool folder_known(const ProfileList& list, std::string_view path) {
    const auto lies_in_it = [&](const auto& folder) { return is_in_folder(folder, path); };
    return std::ranges::any_of(list.folders, lies_in_it) ||
           std::ranges::any_of(list.folder_settings, lies_in_it, &FolderSettings::folder) ||
           std::ranges::any_of(list.profiles, lies_in_it, &StoredProfile::folder);
}

void add_folder(ProfileList& list, std::optional<std::string_view> path) {
    if (path && !path->empty() && !folder_known(list, *path)) list.folders.emplace_back(*path);
}

void tidy_folders(ProfileList& list) {
    FolderSet known = implied_folders(list);
    std::vector<std::string> explicit_folders;
    for (const std::string& path : list.folders) {
        // Keeps a folder if nothing implies it and it has not come up before. With "a", "a/b" and
        // "a/b" listed and nothing else, one "a/b" remains. Afterwards `known` holds the existing
        // folders, which the next two lists are filtered by.
        if (known.insert(path).second) explicit_folders.push_back(path);
    }
    list.folder_order = each_once(list.folder_order, known);
    list.collapsed_folders = each_once(list.collapsed_folders, known);
    // Last, since `known` refers to the old entries.
    list.folders = std::move(explicit_folders);
}

void rename_folder(ProfileList& list, std::string_view old_path, std::string_view new_path) {
    // The arguments may be texts of the list itself.
    const std::string from(old_path);
    const std::string to(new_path);
    for (auto* paths : {&list.folders, &list.folder_order, &list.collapsed_folders}) {
        for (std::string& path : *paths) move_if_inside(&path, from, to);
    }
    for (FolderSettings& settings : list.folder_settings) move_if_inside(folder_of(settings), from, to);
    for (StoredProfile& profile : list.profiles) move_if_inside(folder_of(profile), from, to);
    tidy_folders(list);
}

void drop_collapsed_folder(ProfileList& list, std::optional<std::string_view> path) {
    if (!path) return;
    // Removes the folder and its ancestors, not its subfolders: opening "a/b" drops "a" and "a/b"
    // but leaves "a/b/c" collapsed. The path is copied because it may be a view of an entry that
    // this erases.
    std::erase_if(list.collapsed_folders, [opened = std::string(*path)](const std::string& folder) {
        return is_in_folder(opened, folder);
    });
}

void set_folder_settings(ProfileList& list, FolderSettings settings) {
    // The old entry must go first, or `add_folder` below would find the folder known through it
    // and not list it.
    std::erase_if(list.folder_settings,
                  [&](const FolderSettings& old) { return old.folder == settings.folder; });
    // Equal to a record with just the folder means that nothing is set. The folder is then listed
    // by itself, so that clearing its settings does not make it vanish.
    if (settings == FolderSettings{settings.folder}) {
        add_folder(list, settings.folder);
    } else {
        list.folder_settings.push_back(std::move(settings));
    }
    tidy_folders(list);
}

std::vector<FolderSettings> settings_under_folder(std::span<const FolderSettings> settings,
                                                  std::string_view source, std::string_view new_root) {
    return copies_under(settings, source, new_root);
}

std::vector<StoredProfile> profiles_under_folder(std::span<const StoredProfile> profiles,
                                                 std::string_view source, std::string_view new_root) {
    return copies_under(profiles, source, new_root);
}

}  // namespace brisvane::config

#include "launcher/list_changes.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

#include "brisvane/base/match.hpp"
#include "brisvane/config/folder_tree.hpp"
#include "brisvane/config/folders.hpp"
#include "brisvane/config/profile.hpp"
#include "text/launcher.hpp"

namespace brisvane::app {

namespace {

using config::folder_known;
using config::folder_leaf_name;
using config::folder_parent_path;
using config::is_in_folder;
using config::join_folder_path;
using config::ProfileList;
using config::StoredProfile;
using Action = LauncherAction;
using Error = LauncherError;

std::unexpected<LauncherError> refuse(auto reason) {
    return std::unexpected(LauncherError{std::move(reason)});
}

bool is_gone(const ProfileList& list, const FolderOrTop& folder) {
    return folder && !folder_known(list, *folder);
}

Selection show_profile(ProfileList& list, std::size_t index) {
    config::drop_collapsed_folder(list, list.profiles[index].folder);
    return {Selection::Profile{index}};
}

Selection show_folder(ProfileList& list, std::string path) {
    config::drop_collapsed_folder(list, folder_parent_path(path));
    return {Selection::Folder{std::move(path)}};
}

/// `name` itself, or else the first of its numbered copies that is not taken.
std::string free_name(std::string_view name, const auto& taken) {
    std::string candidate(name);
    for (std::uint32_t number = 1; taken(candidate); ++number) candidate = text::copy_name(name, number);
    return candidate;
}

template <class T>
void append(std::vector<T>& to, std::vector<T> more) {
    std::ranges::move(more, std::back_inserter(to));
}

/// Adds, for each of `paths` in or below `source`, the same place in or below `target`.
void copy_paths(std::vector<std::string>& paths, std::string_view source, std::string_view target) {
    std::vector<std::string> copies;
    for (const std::string& path : paths) {
        if (is_in_folder(path, source))
            copies.push_back(config::replace_folder_prefix(path, source.size(), target));
    }
    append(paths, std::move(copies));
}

}  // namespace

std::string launcher_error_text(const LauncherError& error) {
    return match(
        error.value, [](Error::InvalidFolderName) -> std::string { return text::BAD_FOLDER_NAME; },
        [](Error::FolderGone) -> std::string { return text::FOLDER_GONE; },
        [](Error::ProfileGone) -> std::string { return text::PROFILE_GONE; },
        [](const Error::FolderExists& folder) { return text::folder_exists_text(folder.path); },
        [](Error::FolderIntoItself) -> std::string { return text::FOLDER_MOVED_INTO_ITSELF; },
        [](const Error::ProfileExists& clash) {
            return text::profile_exists_text(clash.name, clash.folder);
        });
}

Selection put_profile(ProfileList& list, std::optional<std::size_t> index, StoredProfile profile) {
    if (index) {
        const StoredProfile replaced = std::exchange(list.profiles[*index], std::move(profile));
        config::add_folder(list, replaced.folder);
    } else {
        list.profiles.push_back(std::move(profile));
    }
    config::tidy_folders(list);
    return show_profile(list, index.value_or(list.profiles.size() - 1));
}

ChangeResult change_list(ProfileList& list, const Action::DuplicateProfile& action) {
    if (action.index >= list.profiles.size()) return refuse(Error::ProfileGone{});
    return change_list(list, Action::CopyProfile{list.profiles[action.index].folder, action.index});
}

ChangeResult change_list(ProfileList& list, const Action::DeleteProfile& action) {
    if (action.index >= list.profiles.size()) return refuse(Error::ProfileGone{});
    const FolderOrTop folder = list.profiles[action.index].folder;
    list.profiles.erase(list.profiles.begin() + static_cast<std::ptrdiff_t>(action.index));
    config::add_folder(list, folder);
    config::tidy_folders(list);
    return Selection{};
}

ChangeResult change_list(ProfileList& list, const Action::MoveProfile& action) {
    if (action.index >= list.profiles.size()) return refuse(Error::ProfileGone{});
    if (is_gone(list, action.to)) return refuse(Error::FolderGone{});
    StoredProfile profile = list.profiles[action.index];
    if (profile.folder != action.to && config::find_profile(list.profiles, action.to, profile.name))
        return refuse(Error::ProfileExists{profile.name, action.to});
    profile.folder = action.to;
    return put_profile(list, action.index, std::move(profile));
}

ChangeResult change_list(ProfileList& list, const Action::CopyProfile& action) {
    if (action.index >= list.profiles.size()) return refuse(Error::ProfileGone{});
    if (is_gone(list, action.to)) return refuse(Error::FolderGone{});
    StoredProfile copy = list.profiles[action.index];
    copy.folder = action.to;
    copy.name = free_name(copy.name, [&](std::string_view name) {
        return config::find_profile(list.profiles, action.to, name) != nullptr;
    });
    const std::size_t index = action.index + 1;
    list.profiles.insert(list.profiles.begin() + static_cast<std::ptrdiff_t>(index), std::move(copy));
    config::tidy_folders(list);
    return show_profile(list, index);
}

ChangeResult change_list(ProfileList& list, const Action::CreateFolder& action) {
    const auto name = config::check_folder_name(action.name);
    if (!name) return refuse(Error::InvalidFolderName{});
    if (is_gone(list, action.parent)) return refuse(Error::FolderGone{});
    std::string path = join_folder_path(action.parent.value_or(""), *name);
    if (folder_known(list, path)) return refuse(Error::FolderExists{path});
    list.folders.push_back(path);
    config::tidy_folders(list);
    return show_folder(list, std::move(path));
}

ChangeResult change_list(ProfileList& list, const Action::RenameFolder& action) {
    const auto name = config::check_folder_name(action.new_name);
    if (!name) return refuse(Error::InvalidFolderName{});
    if (!folder_known(list, action.path)) return refuse(Error::FolderGone{});
    std::string target = join_folder_path(folder_parent_path(action.path), *name);
    if (target != action.path) {
        if (folder_known(list, target)) return refuse(Error::FolderExists{target});
        config::rename_folder(list, action.path, target);
    }
    return show_folder(list, std::move(target));
}

ChangeResult change_list(ProfileList& list, const Action::DeleteFolder& action) {
    if (!folder_known(list, action.path)) return refuse(Error::FolderGone{});
    const auto inside = [&](const auto& entry) { return is_in_folder(entry.folder, action.path); };
    std::erase_if(list.profiles, inside);
    std::erase_if(list.folder_settings, inside);
    std::erase_if(list.folders, [&](const std::string& path) { return is_in_folder(path, action.path); });
    config::add_folder(list, folder_parent_path(action.path));
    config::tidy_folders(list);
    return Selection{Selection::Clear{}};
}

ChangeResult change_list(ProfileList& list, const Action::MoveFolder& action) {
    if (!folder_known(list, action.path) || is_gone(list, action.to)) return refuse(Error::FolderGone{});
    if (is_in_folder(action.to, action.path)) return refuse(Error::FolderIntoItself{});
    std::string target = join_folder_path(action.to.value_or(""), folder_leaf_name(action.path));
    if (target != action.path) {
        if (folder_known(list, target)) return refuse(Error::FolderExists{target});
        // Listed first, the old parent keeps its position even if the move empties it.
        if (action.path.contains('/')) list.folders.emplace_back(folder_parent_path(action.path));
        config::rename_folder(list, action.path, target);
        std::erase(list.folder_order, target);
    }
    return show_folder(list, std::move(target));
}

ChangeResult change_list(ProfileList& list, const Action::CopyFolder& action) {
    if (!folder_known(list, action.path) || is_gone(list, action.to)) return refuse(Error::FolderGone{});
    const std::string parent = action.to.value_or("");
    const std::string name = free_name(folder_leaf_name(action.path), [&](std::string_view candidate) {
        return folder_known(list, join_folder_path(parent, candidate));
    });
    if (!config::check_folder_name(name)) return refuse(Error::InvalidFolderName{});

    std::string target = join_folder_path(parent, name);
    for (auto* paths : {&list.folders, &list.folder_order, &list.collapsed_folders})
        copy_paths(*paths, action.path, target);
    std::erase(list.folder_order, target);
    append(list.folder_settings, config::settings_under_folder(list.folder_settings, action.path, target));
    append(list.profiles, config::profiles_under_folder(list.profiles, action.path, target));
    config::add_folder(list, target);
    config::tidy_folders(list);
    return show_folder(list, std::move(target));
}

ChangeResult change_list(ProfileList& list, const Action::SetFolderCollapsed& action) {
    if (!folder_known(list, action.path)) return refuse(Error::FolderGone{});
    std::erase(list.collapsed_folders, action.path);
    if (action.collapsed) list.collapsed_folders.push_back(action.path);
    return Selection{};
}

ChangeResult change_list(ProfileList& list, const Action::ReorderFolder& action) {
    if (!folder_known(list, action.path)) return refuse(Error::FolderGone{});
    if (action.before == action.path) return Selection{};
    const auto is_sibling = [&](const std::string& path) {
        return folder_parent_path(path) == folder_parent_path(action.path);
    };
    std::vector<std::string> siblings = config::build_folder_tree(list);
    std::erase_if(siblings,
                  [&](const std::string& path) { return !is_sibling(path) || path == action.path; });
    const auto place = action.before ? std::ranges::find(siblings, *action.before) : siblings.end();
    if (action.before && place == siblings.end()) return refuse(Error::FolderGone{});
    siblings.insert(place, action.path);
    std::erase_if(list.folder_order, is_sibling);
    append(list.folder_order, std::move(siblings));
    return Selection{};
}

}  // namespace brisvane::app

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "brisvane/config/profile_list.hpp"

namespace brisvane::config {

struct FolderTreeNode {
    /// The last level and the whole path; both empty for the root.
    std::string name;
    std::string path;
    std::vector<FolderTreeNode> children;
    /// Positions in `ProfileList::profiles` of the profiles directly in this folder.
    std::vector<std::size_t> profiles;
};

/// Every folder and profile of the list in display order: folders by `folder_order` and then by name,
/// profiles by name, without regard to letter case. The tree is at most `MAX_FOLDER_LEVELS` deep.
FolderTreeNode make_folder_tree(const ProfileList& list);

/// The node of a folder below `root`, `root` itself for an empty path, or null.
const FolderTreeNode* find_folder_node(const FolderTreeNode& root, std::string_view path);

/// The path of every folder below `root` in display order, each directly followed by those below it.
std::vector<std::string> folder_paths(const FolderTreeNode& root);

/// `folder_paths` of the list's tree.
std::vector<std::string> build_folder_tree(const ProfileList& list);

}  // namespace brisvane::config

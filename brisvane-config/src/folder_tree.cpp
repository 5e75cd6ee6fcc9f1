/*
 * Builds the tree of folders and profiles from the flat lists of a `ProfileList`, and flattens it
 * back to paths. Folders, folder settings and profiles each add the nodes they mention, so a
 * folder appears even if just a profile names it. Sorting comes last, because the builder finds
 * children by their position in the parent. Profiles are held as indices into the list, so a tree
 * fits only the list it was made from.
 */
#include "brisvane/config/folder_tree.hpp"

#include <limits>
#include <tuple>
#include <unordered_map>

#include "brisvane/base/text.hpp"
#include "brisvane/config/folders.hpp"
#include "sort_by_key.hpp"

namespace brisvane::config {
namespace {

// Finds a child by its path, so that thousands of siblings are not searched one by one.
class TreeBuilder {
public:
    // Creates the missing levels on the way down. An empty path gives the root, and a path that is
    // too deep gives its ancestor at the limit, which also bounds the recursion of sorting and
    // collecting. Use the reference at once: adding a sibling may move the node.
    FolderTreeNode& node_for(std::string_view path) {
        auto levels = folder_levels(path);
        levels.resize(std::min(levels.size(), MAX_FOLDER_LEVELS));
        FolderTreeNode* node = &root_;
        for (const std::string_view level : levels) node = &folder_tree_child(*node, level);
        return *node;
    }

    FolderTreeNode finish() && { return std::move(root_); }

private:
    FolderTreeNode& folder_tree_child(FolderTreeNode& parent, std::string_view name) {
        // The key is the full path, so "a/x" and "b/x" stay apart. The value is an index because a
        // pointer would dangle when `children` grows.
        const auto [entry, is_new] =
            positions_.try_emplace(join_folder_path(parent.path, name), parent.children.size());
        if (is_new) parent.children.push_back({std::string(name), entry->first});
        return parent.children[entry->second];
    }

    FolderTreeNode root_;
    std::unordered_map<std::string, std::size_t> positions_;
};

using FolderOrder = std::unordered_map<std::string_view, std::size_t>;

void sort_folder_tree(FolderTreeNode& node, std::span<const StoredProfile> profiles,
                      const FolderOrder& order) {
    sort_by_key(node.children, [&](const FolderTreeNode& child) {
        const auto listed = order.find(child.path);
        // Unlisted folders get the largest position and follow the listed ones by name. With "b"
        // alone in the order, the children "a", "A" and "b" become "b", "A", "a".
        const std::size_t position =
            listed == order.end() ? std::numeric_limits<std::size_t>::max() : listed->second;
        return std::tuple(position, to_lower(child.name), child.name);
    });
    sort_by_key(node.profiles, [&](std::size_t index) { return to_lower(profiles[index].name); });
    for (FolderTreeNode& child : node.children) sort_folder_tree(child, profiles, order);
}

void collect_paths(const FolderTreeNode& node, std::vector<std::string>& paths) {
    for (const FolderTreeNode& child : node.children) {
        paths.push_back(child.path);
        collect_paths(child, paths);
    }
}

}  // namespace

FolderTreeNode make_folder_tree(const ProfileList& list) {
    TreeBuilder builder;
    for (const std::string& path : list.folders) builder.node_for(path);
    for (const FolderSettings& settings : list.folder_settings) builder.node_for(settings.folder);
    for (std::size_t i = 0; i < list.profiles.size(); ++i) {
        builder.node_for(list.profiles[i].folder.value_or("")).profiles.push_back(i);
    }

    FolderOrder order;
    // The first entry wins if a path is listed twice.
    for (std::size_t i = 0; i < list.folder_order.size(); ++i) order.try_emplace(list.folder_order[i], i);
    FolderTreeNode root = std::move(builder).finish();
    sort_folder_tree(root, list.profiles, order);
    return root;
}

// Matches names exactly, level by level, and gives the root for an empty path. The pointer refers
// into the caller's tree.
const FolderTreeNode* find_folder_node(const FolderTreeNode& root, std::string_view path) {
    const FolderTreeNode* node = &root;
    for (const std::string_view level : folder_levels(path)) {
        const auto child = std::ranges::find(node->children, level, &FolderTreeNode::name);
        if (child == node->children.end()) return nullptr;
        node = &*child;
    }
    return node;
}

std::vector<std::string> folder_paths(const FolderTreeNode& root) {
    std::vector<std::string> paths;
    collect_paths(root, paths);
    return paths;
}

std::vector<std::string> build_folder_tree(const ProfileList& list) {
    return folder_paths(make_folder_tree(list));
}

}  // namespace brisvane::config

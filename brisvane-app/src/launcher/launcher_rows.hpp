#pragma once

// The list of the connections screen as flat rows, so that a frame draws only those in view.

#include <string_view>
#include <vector>

#include "brisvane/config/folder_tree.hpp"
#include "brisvane/config/profile_list.hpp"
#include "launcher/launcher_action.hpp"

namespace brisvane::app {

/// A folder, and its neighbours among its siblings.
struct FolderPlace {
    std::string path;
    std::optional<std::string> previous;
    std::optional<std::string> next;
};

struct ProfileRow {
    std::size_t index = 0;
};

struct FolderRow {
    FolderPlace place;
    /// Its path below the folder that the list shows.
    std::string label;
    bool expanded = true;
    /// The row after all that it holds.
    std::size_t end = 0;
};

struct EmptyFolderRow {};

using LauncherRow = std::variant<ProfileRow, FolderRow, EmptyFolderRow, session::Destination>;

/// The folders of the whole list, which stay as they are until the list changes.
struct LauncherTree {
    config::FolderTreeNode root;
    std::vector<FolderPlace> top_folders;
    /// Every folder, in the order of the tree.
    std::vector<std::string> menu_folders;
};

LauncherTree launcher_tree(const config::ProfileList& list);

struct LauncherRows {
    std::vector<LauncherRow> rows;
    /// Where each row begins, and then where the last one ends.
    std::vector<float> tops;
};

/// Without a query, the content of `folder`. With one, the profiles that match, best first, and then the
/// query itself if it reads as a destination. `tree` is that of `list`.
LauncherRows launcher_rows(const config::ProfileList& list, const LauncherTree& tree,
                           const FolderOrTop& folder, std::string_view query);

/// The server that "user@host:port" names, where the user and the port may be left out.
std::optional<session::Destination> read_typed_destination(std::string_view text);

}  // namespace brisvane::app

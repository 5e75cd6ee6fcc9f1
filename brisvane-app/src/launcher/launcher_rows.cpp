#include "launcher/launcher_rows.hpp"

#include <algorithm>
#include <set>

#include "brisvane/base/match.hpp"
#include "brisvane/config/folder_tree.hpp"
#include "brisvane/config/folders.hpp"
#include "brisvane/config/profile.hpp"
#include "brisvane/ui/lists.hpp"

namespace brisvane::app {

namespace {

using config::FolderTreeNode;

constexpr float ROW_GAP = 2;
constexpr float FOLDER_GAP = 6;

FolderPlace place_of(std::span<const FolderTreeNode> siblings, std::size_t position) {
    FolderPlace place{.path = siblings[position].path};
    if (position > 0) place.previous = siblings[position - 1].path;
    if (position + 1 < siblings.size()) place.next = siblings[position + 1].path;
    return place;
}

struct TreeFlattener {
    std::vector<LauncherRow>& rows;
    std::set<std::string_view> collapsed;

    void add_content(const FolderTreeNode& folder, const std::string& label_prefix) {
        if (folder.profiles.empty() && folder.children.empty()) rows.emplace_back(EmptyFolderRow{});
        for (const std::size_t index : folder.profiles) rows.emplace_back(ProfileRow{index});
        for (std::size_t position = 0; position < folder.children.size(); ++position) {
            const FolderTreeNode& child = folder.children[position];
            const std::string label = label_prefix + child.name;
            const bool expanded = !collapsed.contains(child.path);
            const std::size_t header = rows.size();
            rows.emplace_back(FolderRow{place_of(folder.children, position), label, expanded});
            if (expanded) add_content(child, label + " / ");
            std::get<FolderRow>(rows[header]).end = rows.size();
        }
    }
};

float height_of(const LauncherRow& row) {
    return match(
        row, [](const FolderRow&) { return ui::theme::ROW_HEIGHT + FOLDER_GAP; },
        [](const EmptyFolderRow&) { return ui::theme::ROW_HEIGHT; },
        [](const auto&) { return ui::TWO_LINE_ROW_HEIGHT + ROW_GAP; });
}

}  // namespace

LauncherTree launcher_tree(const config::ProfileList& list) {
    LauncherTree tree{.root = config::make_folder_tree(list)};
    const auto& top = tree.root.children;
    for (std::size_t position = 0; position < top.size(); ++position)
        tree.top_folders.push_back(place_of(top, position));
    tree.menu_folders = config::folder_paths(tree.root);
    return tree;
}

LauncherRows launcher_rows(const config::ProfileList& list, const LauncherTree& tree,
                           const FolderOrTop& folder, std::string_view query) {
    const FolderTreeNode& root = tree.root;
    LauncherRows result{.tops = {0}};
    if (!query.empty()) {
        for (const std::size_t index : config::search_profiles_by_rank(list.profiles, query))
            result.rows.emplace_back(ProfileRow{index});
        if (auto typed = read_typed_destination(query)) result.rows.emplace_back(std::move(*typed));
    } else if (!root.profiles.empty() || !root.children.empty()) {
        TreeFlattener flattener{result.rows, {list.collapsed_folders.begin(), list.collapsed_folders.end()}};
        if (const auto* shown = config::find_folder_node(root, folder.value_or("")))
            flattener.add_content(*shown, "");
    }
    for (const LauncherRow& row : result.rows) result.tops.push_back(result.tops.back() + height_of(row));
    return result;
}

std::optional<session::Destination> read_typed_destination(std::string_view text) {
    constexpr auto NONE = std::string_view::npos;
    const std::size_t at = text.rfind('@');
    const std::size_t host_start = at == NONE ? 0 : at + 1;
    const std::string_view rest = text.substr(host_start);

    // More than one colon outside brackets is an IPv6 address without a port.
    std::size_t host_end = std::ranges::count(rest, ':') == 1 ? rest.find(':') : rest.size();
    if (rest.starts_with('[')) {
        if (!rest.contains(']')) return std::nullopt;
        host_end = rest.find(']') + 1;
    }
    std::vector<std::string> arguments;
    if (host_end < rest.size()) {
        if (rest[host_end] != ':') return std::nullopt;
        arguments = {"-p", std::string(rest.substr(host_end + 1))};
    }
    arguments.emplace_back("--");
    arguments.emplace_back(text.substr(0, host_start + host_end));
    auto destination = session::parse_connect_args(arguments);
    if (!destination) return std::nullopt;
    return std::move(*destination);
}

}  // namespace brisvane::app

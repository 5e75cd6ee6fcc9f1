#include "brisvane/platform/paths.hpp"

#include <algorithm>
#include <vector>

namespace brisvane::platform {
namespace {

bool is_any_separator(Path::value_type unit) {
    return unit == '/' || unit == '\\';
}

std::vector<Path> significant_components(const Path& path) {
    std::vector<Path> components;
    // The standard library takes the two separators of a share for the root of the current drive.
    if (is_network_path(path)) components.emplace_back("//");
    for (const Path& component : path) {
        if (!component.empty() && component != ".") components.push_back(component);
    }
    return components;
}

}  // namespace

bool is_network_path(const Path& path) {
    const auto& text = path.native();
    return text.size() >= 2 && is_any_separator(text[0]) && (is_any_separator(text[1]) || text[1] == '?');
}

bool same_path(const Path& left, const Path& right) {
    return significant_components(left) == significant_components(right);
}

bool is_within(const Path& path, const Path& folder) {
    const auto outer = significant_components(folder);
    return std::ranges::mismatch(outer, significant_components(path)).in1 == outer.end();
}

Path folder_of(const Path& path) {
    return path.has_parent_path() ? path.parent_path() : Path(".");
}

}  // namespace brisvane::platform

/*
 * Holds the shared checks that turn a bad value into an issue with its kind and key path.
 * Validators extend a KeyPath as they descend, and its text is built only when an issue is added.
 * Checks with several rules test them in a fixed order and stop at the first that fails, so later
 * rules can rely on earlier ones.
 */
#include "checks.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "brisvane/base/text.hpp"
#include "brisvane/config/folders.hpp"
#include "brisvane/platform/paths.hpp"

namespace brisvane::config {

// Builds the text from the root down by recursion: "colors", "schemes", index 1 and "name" give
// "colors.schemes[1].name". Every parent must still be alive, as each path only points to the one
// it extends.
std::string KeyPath::text() const {
    std::string text = parent_ == nullptr ? std::string() : parent_->text();
    if (index_) return text + "[" + std::to_string(*index_) + "]";
    return text.append(text.empty() ? "" : ".").append(key_);
}

void push_issue(IssueList& issues, const KeyPath& path, IssueKind kind) {
    issues.push_back({kind, path.text()});
}

void push_range_issue(IssueList& issues, const KeyPath& path, std::uint64_t value, Bounds bounds) {
    // Bounds may be negative while the value is unsigned. A plain comparison would convert a
    // minimum of -1 to a huge number and report every ordinary value.
    if (std::cmp_less(value, bounds.min) || std::cmp_greater(value, bounds.max)) {
        issues.push_back({IssueKind::OutOfRange, path.text(), bounds});
    }
}

void push_count_issue(IssueList& issues, const KeyPath& path, std::size_t count, std::size_t max) {
    push_range_issue(issues, path, count, {0, static_cast<std::int64_t>(max)});
}

void push_float_range_issue(IssueList& issues, const KeyPath& path, std::span<const float> values,
                            Bounds bounds) {
    const auto is_outside = [&](float value) {
        return value < static_cast<float>(bounds.min) || value > static_cast<float>(bounds.max);
    };
    // NaN compares false with both bounds and would pass the range test, so finiteness comes
    // first. An empty span adds no issue.
    if (!std::ranges::all_of(values, [](float value) { return std::isfinite(value); })) {
        push_issue(issues, path, IssueKind::NotFinite);
    } else if (std::ranges::any_of(values, is_outside)) {
        issues.push_back({IssueKind::OutOfRange, path.text(), bounds});
    }
}

void push_disallowed_chars_issue(IssueList& issues, const KeyPath& path, std::string_view text) {
    if (text.empty()) return push_issue(issues, path, IssueKind::Empty);
    if (has_disallowed_chars(text)) push_issue(issues, path, IssueKind::DisallowedCharacters);
}

void push_text_issues(IssueList& issues, const KeyPath& path, std::string_view text) {
    if (text.empty()) return push_issue(issues, path, IssueKind::Empty);
    // White space is refused here, unlike in free text. For "-a b" this is the only issue, as the
    // dash is tested later.
    if (has_disallowed_chars(text) || contains_character(text, is_white_space)) {
        return push_issue(issues, path, IssueKind::DisallowedCharacters);
    }
    if (text.starts_with('-')) push_issue(issues, path, IssueKind::LeadingDash);
}

void push_folder_path_issues(IssueList& issues, const KeyPath& path, std::string_view folder) {
    if (folder.empty()) return push_issue(issues, path, IssueKind::Empty);
    // Refuses "/a", "a/" and "a//b" before the path is split into levels.
    if (folder.starts_with('/') || folder.ends_with('/') || folder.contains("//")) {
        return push_issue(issues, path, IssueKind::EmptyFolderLevel);
    }
    if (has_disallowed_chars(folder)) return push_issue(issues, path, IssueKind::DisallowedCharacters);

    const auto levels = folder_levels(folder);
    if (levels.size() > MAX_FOLDER_LEVELS)
        return push_range_issue(issues, path, levels.size(), {1, MAX_FOLDER_LEVELS});
    // A level must equal its trimmed form: "a/ b" fails for " b", while a space inside a level is
    // fine.
    if (std::ranges::any_of(levels, [](std::string_view level) { return trim(level) != level; })) {
        push_issue(issues, path, IssueKind::FolderLevelSpaces);
    }
}

void push_network_path_issue(IssueList& issues, const KeyPath& path, const Path& file) {
    // An empty path is reported as Empty and never reaches the platform's test.
    if (file.empty()) return push_issue(issues, path, IssueKind::Empty);
    if (platform::is_network_path(file)) push_issue(issues, path, IssueKind::NetworkPath);
}

}  // namespace brisvane::config

#pragma once

// The checks that all validators share. Each adds at most one issue.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "brisvane/base/path.hpp"
#include "brisvane/config/issue.hpp"

namespace brisvane::config {

/// The way to a value. It refers to the path that it extends, so that a valid value costs no text.
class KeyPath {
public:
    explicit KeyPath(std::string_view prefix = {}) : key_(prefix) {}

    KeyPath operator/(std::string_view key) const { return {this, key, std::nullopt}; }
    KeyPath operator[](std::size_t index) const { return {this, {}, index}; }

    [[nodiscard]] std::string text() const;

private:
    KeyPath(const KeyPath* parent, std::string_view key, std::optional<std::size_t> index)
        : parent_(parent), key_(key), index_(index) {}

    const KeyPath* parent_ = nullptr;
    std::string_view key_;
    std::optional<std::size_t> index_;
};

void push_issue(IssueList& issues, const KeyPath& path, IssueKind kind);

void push_range_issue(IssueList& issues, const KeyPath& path, std::uint64_t value, Bounds bounds);

/// For a count, which may be anything up to `max`.
void push_count_issue(IssueList& issues, const KeyPath& path, std::size_t count, std::size_t max);

/// One issue for all the numbers together.
void push_float_range_issue(IssueList& issues, const KeyPath& path, std::span<const float> values,
                            Bounds bounds);

/// For names and other free text.
void push_disallowed_chars_issue(IssueList& issues, const KeyPath& path, std::string_view text);

/// For host names and addresses: one word that cannot be taken for an option.
void push_text_issues(IssueList& issues, const KeyPath& path, std::string_view text);

void push_folder_path_issues(IssueList& issues, const KeyPath& path, std::string_view folder);

/// For files and folders, which must be local: opening a share would send the user's credentials to its
/// server.
void push_network_path_issue(IssueList& issues, const KeyPath& path, const Path& file);

}  // namespace brisvane::config

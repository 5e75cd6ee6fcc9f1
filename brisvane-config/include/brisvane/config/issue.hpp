#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brisvane::config {

/// The values from `min` to `max`, both included.
struct Bounds {
    std::int64_t min = 0;
    std::int64_t max = 0;

    bool operator==(const Bounds&) const = default;
};

enum class IssueKind : std::uint8_t {
    OutOfRange,
    NotFinite,
    Empty,
    DisallowedCharacters,
    LeadingDash,
    NoAuthMethod,
    DuplicateAuthMethod,
    DuplicateProfileName,
    DuplicateFolderSettings,
    MissingForwardTarget,
    DynamicForwardTarget,
    DynamicForwardNotLoopback,
    NonLoopbackListener,
    InvalidBindAddress,
    EmptyFolderLevel,
    FolderLevelSpaces,
    UnknownColorScheme,
    BuiltInSchemeName,
    DuplicateSchemeName,
    NetworkPath,
};

/// One problem with one value.
struct Issue {
    IssueKind kind = IssueKind::Empty;
    /// The way to the value in the keys of its file, such as "profiles[3].forwards[0].bind_address".
    std::string path;
    /// What `OutOfRange` allows; zero for the other kinds.
    Bounds bounds{};

    bool operator==(const Issue&) const = default;
};

/// Issues in the order in which their checks ran.
using IssueList = std::vector<Issue>;

/// The English phrase that follows a key path, such as "must not be empty".
std::string issue_kind_text(IssueKind kind, Bounds bounds = {});

/// The key path, ": " and the English phrase.
std::string describe(const Issue& issue);

/// Whether issues of this kind let a value be loaded, saved and accepted all the same.
bool is_warning(IssueKind kind);

/// The issues that block, in their order.
IssueList without_warnings(IssueList issues);

/// Whether `text` holds a control character or an invisible formatting character.
bool has_disallowed_chars(std::string_view text);

/// Whether a listener on `address` is reachable from this computer only: "localhost" in any letter case,
/// 127.0.0.0/8 or ::1, with or without brackets.
bool classify_bind_address(std::string_view address);

}  // namespace brisvane::config

/*
 * Gives validation issues their texts and separates warnings from errors. It also holds two tests
 * that the validation shares with other code: which characters a text may not contain, and which
 * addresses are loopback.
 */
#include "brisvane/config/issue.hpp"

#include <fmt/core.h>

#include "brisvane/base/address.hpp"
#include "brisvane/base/result.hpp"
#include "brisvane/base/text.hpp"
#include "checks.hpp"

namespace brisvane::config {

// `bounds` matters for `OutOfRange` alone: 1 and 10 give "must be between 1 and 10".
std::string issue_kind_text(IssueKind kind, Bounds bounds) {
    using enum IssueKind;
    switch (kind) {
        case OutOfRange: return fmt::format("must be between {} and {}", bounds.min, bounds.max);
        case NotFinite: return "must be a finite number";
        case Empty: return "must not be empty";
        case DisallowedCharacters: return "contains characters that are not allowed";
        case LeadingDash: return "must not start with '-'";
        case NoAuthMethod: return "must allow at least one authentication method";
        case DuplicateAuthMethod: return "lists an authentication method twice";
        case DuplicateProfileName: return "another profile in the same folder has this name";
        case DuplicateFolderSettings: return "this folder has settings twice";
        case MissingForwardTarget: return "local and remote forwards need a target host and port";
        case DynamicForwardTarget: return "dynamic forwards take no target";
        case DynamicForwardNotLoopback:
            return "dynamic (SOCKS) forwards may only listen on a loopback address";
        case NonLoopbackListener: return "listens on a non-loopback address; other machines can connect";
        case InvalidBindAddress: return "must be localhost, * or an IP address";
        case EmptyFolderLevel: return "must not contain an empty level ('//' or a leading or trailing '/')";
        case FolderLevelSpaces: return "folder levels must not start or end with spaces";
        case UnknownColorScheme: return "no colour scheme has this name; the default scheme is used";
        case BuiltInSchemeName: return "is the name of a built-in colour scheme";
        case DuplicateSchemeName: return "another colour scheme has this name";
        case NetworkPath: return "must be a local path, not a network path";
    }
    // Reached by a value outside the enumeration.
    fatal("unknown issue kind");
}

std::string describe(const Issue& issue) {
    return issue.path + ": " + issue_kind_text(issue.kind, issue.bounds);
}

// A kind that is not named here is an error, so a new kind blocks loading and saving until it is
// added to this list.
bool is_warning(IssueKind kind) {
    using enum IssueKind;
    return kind == NonLoopbackListener || kind == FolderLevelSpaces || kind == UnknownColorScheme;
}

// Filters its own copy and keeps the order of the remaining issues.
IssueList without_warnings(IssueList issues) {
    std::erase_if(issues, [](const Issue& issue) { return is_warning(issue.kind); });
    return issues;
}

bool has_disallowed_chars(std::string_view text) {
    return contains_character(text, [](char32_t character) {
        // Characters without width are refused because two names could look alike and still
        // compare as different.
        const bool has_no_width = character == 0x200B || character == 0x2060 || character == 0xFEFF;
        return is_control(character) || is_direction_mark(character) || has_no_width;
    });
}

bool classify_bind_address(std::string_view address) {
    const std::string_view bare = without_brackets(address);
    if (equal_ignoring_ascii_case(bare, "localhost")) return true;
    const auto ip = IpAddress::parse(bare);
    return ip && ip->is_loopback();
}

}  // namespace brisvane::config

#pragma once

// What both programs check of a user's wishes before they generate a key.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "brisvane/ssh/keys/keygen.hpp"
#include "brisvane/ssh/sftp/names.hpp"

namespace brisvane::ssh {

inline constexpr std::size_t MAX_KEY_COMMENT_CHARACTERS = 256;

struct KeygenFormError {
    struct NoPath {};
    struct NotAbsolute {};
    struct NetworkPath {};
    struct FileExists {
        Path path;
    };
    struct BadFileName {
        LocalNameProblem problem;
    };
    struct CommentTooLong {};
    struct BadComment {};
    struct PassphraseMismatch {};
    struct PassphraseMissing {};

    std::variant<NoPath, NotAbsolute, NetworkPath, FileExists, BadFileName, CommentTooLong, BadComment,
                 PassphraseMismatch, PassphraseMissing>
        value;
};

std::string describe(const KeygenFormError& error);

/// The file in "~/.ssh" where OpenSSH looks for such a key; nothing when the home folder is unknown.
std::optional<Path> default_key_path(KeygenKeyType type);

/// Refuses a comment that is too long or holds a character that cannot be seen.
Result<void, KeygenFormError> check_key_comment(std::string_view comment);

/// The path with "~" expanded, if it is a full local one and neither of the two key files exists.
Result<Path, KeygenFormError> check_key_path(const Path& path);

/// The passphrase, if it was typed the same twice and is not empty.
Result<Secret, KeygenFormError> check_passphrase_repeat(const Secret& passphrase, const Secret& again);

/// Whether the file would lie outside the home folder, where on Windows it may inherit wider permissions.
bool is_outside_user_profile(const Path& path);

}  // namespace brisvane::ssh

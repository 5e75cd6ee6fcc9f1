/*
 * Checks what a user enters to make a new key: the comment, the path and the repeated passphrase.
 * Each check stops at the first problem and returns it as a `KeygenFormError`, which `describe`
 * turns into text. The checks share no state, so they can run in any order. Those on paths ask the
 * file system, so their answers hold for the moment of the call.
 */
#include "brisvane/ssh/keys/keygen_form.hpp"

#include <fmt/core.h>

#include "brisvane/base/match.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/base/utf8.hpp"
#include "brisvane/platform/file_system.hpp"
#include "brisvane/platform/paths.hpp"
#include "brisvane/platform/user_folders.hpp"

namespace brisvane::ssh {
namespace {

using E = KeygenFormError;

// Besides control characters this refuses zero-width ones, so an emoji sequence joined with U+200D
// makes a comment invalid.
bool is_hidden(char32_t c) {
    return is_control(c) || is_direction_mark(c) || c == 0x00AD || (c >= 0x200B && c <= 0x200D) ||
           c == 0x2028 || c == 0x2029 || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
}

// Whatever is neither Ed25519 nor RSA gets the ECDSA name, so a new key type needs a case of its
// own here.
const char* default_file_name(KeygenKeyType type) {
    if (type == KeygenKeyType::Ed25519) return "id_ed25519";
    return type == KeygenKeyType::Rsa3072 || type == KeygenKeyType::Rsa4096 ? "id_rsa" : "id_ecdsa";
}

/// The nearest folder on the way to `path` that exists, with its links resolved.
std::optional<Path> nearest_real_folder(Path path) {
    for (;; path = path.parent_path()) {
        const auto metadata = platform::metadata(path);
        if (metadata && metadata->kind == platform::FileKind::Folder) break;
        // The parent of a root is that root again, so the walk has to end here or it would loop
        // forever.
        if (!path.has_relative_path()) return std::nullopt;
    }
    const auto resolved = platform::resolve_path(path);
    return resolved ? std::optional(*resolved) : std::nullopt;
}

}  // namespace

std::string describe(const KeygenFormError& error) {
    using namespace std::string_literals;
    return match(
        error.value, [](E::NoPath) { return "enter where to save the private key"s; },
        [](E::NotAbsolute) { return "the file must be given with its full path"s; },
        [](E::NetworkPath) { return "the file must be on this computer, not a network path"s; },
        [](const E::FileExists& e) { return describe(KeygenError{KeygenError::AlreadyExists{e.path}}); },
        [](E::BadFileName e) { return "this file name cannot be used: " + describe(e.problem); },
        [](E::CommentTooLong) {
            return fmt::format("the comment is longer than {} characters", MAX_KEY_COMMENT_CHARACTERS);
        },
        [](E::BadComment) {
            return "the comment cannot contain control characters or invisible formatting characters"s;
        },
        [](E::PassphraseMismatch) { return "the two passphrases are not the same"s; },
        [](E::PassphraseMissing) {
            return "enter a passphrase, or choose to save the private key without one"s;
        });
}

std::optional<Path> default_key_path(KeygenKeyType type) {
    return platform::ssh_dir().transform(
        [&](const Path& folder) { return folder / default_file_name(type); });
}

Result<void, KeygenFormError> check_key_comment(std::string_view comment) {
    if (count_characters(comment) > MAX_KEY_COMMENT_CHARACTERS) return fail(E{E::CommentTooLong{}});
    if (contains_character(comment, is_hidden)) return fail(E{E::BadComment{}});
    return {};
}

// Home expansion comes before the test for a full path, so that "~/.ssh/key" passes. The network
// test comes before the lookups at the end, so that no server is contacted.
Result<Path, KeygenFormError> check_key_path(const Path& path) {
    if (trim(display_path(path)).empty()) return fail(E{E::NoPath{}});
    Path file = platform::expand_home_path(path);
    if (platform::is_network_path(file)) return fail(E{E::NetworkPath{}});
    if (!platform::is_absolute_path(file)) return fail(E{E::NotAbsolute{}});
    // A path such as "/home/a/" names a folder and leaves no name for the key.
    if (!file.has_filename()) return fail(E{E::NoPath{}});

    const auto name = path_to_utf8(file.filename());
    if (!name) return fail(E{E::BadFileName{LocalNameProblem::NotUtf8}});
    if (const auto checked = check_local_name(*name); !checked)
        return fail(E{E::BadFileName{checked.error()}});

    // The public half is written beside the private one, so either name being taken stops the
    // form. The error carries the path that is in the way.
    for (const Path& taken : {file, public_key_path(file)}) {
        if (platform::link_metadata(taken)) return fail(E{E::FileExists{taken}});
    }
    return file;
}

Result<Secret, KeygenFormError> check_passphrase_repeat(const Secret& passphrase, const Secret& again) {
    // Comparing first means that one empty entry is a mismatch, while two empty ones are a missing
    // passphrase.
    if (passphrase != again) return fail(E{E::PassphraseMismatch{}});
    if (passphrase.empty()) return fail(E{E::PassphraseMissing{}});
    return passphrase.clone();
}

// Answers true when the home folder is unknown.
bool is_outside_user_profile(const Path& path) {
    const auto home = platform::home_dir();
    // Merely looking at a network path would contact its server.
    if (!home || platform::is_network_path(path)) return true;

    const Path file = platform::expand_home_path(path);
    // The key's folder may not exist yet, so its nearest existing ancestor is resolved instead. A
    // link inside the home folder that leads to another disk thus counts as outside. If either
    // side cannot be resolved, the paths are compared as written.
    const auto real_folder = nearest_real_folder(file);
    const auto real_home = platform::resolve_path(*home);
    return real_folder && real_home ? !platform::is_within(*real_folder, *real_home)
                                    : !platform::is_within(file, *home);
}

}  // namespace brisvane::ssh

/*
 * Generates a key pair and saves it as two new files, the private key in OpenSSH's format and the
 * public key as one line of text. The request and both paths are checked first, then the key and
 * its texts are made in memory, and only then is the disk written to. A refused request or a
 * failed generation therefore leaves no files. Existing files are not replaced, and the private
 * file is removed again if the public one cannot be written.
 */
#include "brisvane/ssh/keys/keygen.hpp"

#include <fmt/core.h>

#include "brisvane/base/match.hpp"
#include "brisvane/base/scope_exit.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/platform/file.hpp"
#include "brisvane/platform/paths.hpp"
#include "keys/containers.hpp"

namespace brisvane::ssh {
namespace {

using platform::Access;

template <class T>
using KeygenResult = Result<T, KeygenError>;

// The comment ends up in the one-line public key, which a break would split. U+2028 and U+2029
// separate lines and paragraphs without being control characters, so they are named here.
bool breaks_line(char32_t character) {
    return is_control(character) || character == 0x2028 || character == 0x2029;
}

// Null on failure. The caller owns the result and must wrap it at once.
EVP_PKEY* new_key(KeygenKeyType type) {
    const auto ecdsa = [](const Curve& curve) {
        return EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", curve.openssl_name);
    };
    // The bits travel through variable arguments, where OpenSSL reads a size_t, so a plain int
    // would not do.
    const auto rsa = [](std::size_t bits) { return EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", bits); };
    switch (type) {
        case KeygenKeyType::Ed25519: return EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
        case KeygenKeyType::EcdsaP256: return ecdsa(P256);
        case KeygenKeyType::EcdsaP384: return ecdsa(P384);
        case KeygenKeyType::EcdsaP521: return ecdsa(P521);
        case KeygenKeyType::Rsa3072: return rsa(3072);
        case KeygenKeyType::Rsa4096: return rsa(4096);
    }
    return nullptr;
}

KeygenError cannot_write(const Path& path, const IoError& error) {
    return {KeygenError::CannotWrite{path, describe(error)}};
}

// A missing folder is created for the owner alone. An existing one must not be writable by others,
// since whoever can write to a folder can swap its files, whatever the mode of the files
// themselves.
KeygenResult<void> prepare_folder(const Path& folder) {
    auto metadata = platform::metadata(folder);
    if (!metadata && metadata.error().kind == IoErrorKind::NotFound) {
        const auto created = platform::create_folder(folder, Access::OwnerOnly);
        if (!created) return fail(cannot_write(folder, created.error()));
        return {};
    }
    if (!metadata) return fail(cannot_write(folder, metadata.error()));
    if (metadata->writable_by_others()) return fail(KeygenError{KeygenError::UnsafeDirectory{folder}});
    return {};
}

// Flushing and closing can fail too, for example on a full disk, so both results count before the
// file is taken as written.
IoResult<void> fill_and_close(platform::File file, std::string_view content) {
    BRISVANE_TRY(file.write_all(bytes_of(content)));
    BRISVANE_TRY(file.flush_to_disk());
    return file.close();
}

// Creation fails if the name is taken, which also covers a file that appeared after the check in
// `generate_private_key`.
KeygenResult<void> write_new_file(const Path& path, std::string_view content, Access access) {
    auto file = platform::File::create_new(path, access);
    if (!file && file.error().kind == IoErrorKind::AlreadyExists) {
        return fail(KeygenError{KeygenError::AlreadyExists{path}});
    }
    if (!file) return fail(cannot_write(path, file.error()));
    if (const auto written = fill_and_close(std::move(*file), content); !written) {
        // This file was created just above, so no older one is lost. A failed removal is ignored
        // in favour of the error that caused it.
        std::ignore = platform::remove_file(path);
        return fail(cannot_write(path, written.error()));
    }
    return {};
}

}  // namespace

std::string describe(const KeygenError& error) {
    using E = KeygenError;
    return match(
        error.value,
        [](const E::EmptyPassphrase&) {
            return std::string("the passphrase is empty; choose to save the key without one instead");
        },
        [](const E::BadComment&) {
            return std::string("the comment cannot contain line breaks or control characters");
        },
        [](const E::UnsafeDirectory& e) {
            return fmt::format(
                "{} can be changed by other users, who could replace the keys; choose a directory only you "
                "can "
                "write to",
                display_path(e.folder));
        },
        [](const E::GenerateFailed& e) { return fmt::format("cannot generate the key: {}", e.message); },
        [](const E::AlreadyExists& e) {
            return fmt::format("{} already exists; choose another file name", display_path(e.path));
        },
        [](const E::CannotWrite& e) {
            return fmt::format("cannot write {}: {}", display_path(e.path), e.message);
        });
}

Path public_key_path(const Path& private_key_path) {
    // Appended to the whole name, so "work.key" becomes "work.key.pub".
    return Path(private_key_path) += ".pub";
}

Result<KeygenOutcome, KeygenError> generate_private_key(const KeygenRequest& request) {
    // No passphrase means an unencrypted file, while an empty one is an error and not taken as the
    // same wish.
    if (request.passphrase && request.passphrase->empty())
        return fail(KeygenError{KeygenError::EmptyPassphrase{}});
    if (contains_character(request.comment, breaks_line)) return fail(KeygenError{KeygenError::BadComment{}});
    const Path& private_file = request.private_key_path;
    const Path public_file = public_key_path(private_file);
    // Looking at both names now spares the generation of a key that could not be saved.
    for (const Path& path : {private_file, public_file}) {
        if (platform::link_metadata(path)) return fail(KeygenError{KeygenError::AlreadyExists{path}});
    }

    const auto key = adopt_key(OpenSslKey(new_key(request.key_type)));
    const auto text =
        key ? write_openssh_key(key->material(), request.comment, request.passphrase) : std::nullopt;
    if (!text) return fail(KeygenError{KeygenError::GenerateFailed{take_openssl_error()}});
    std::string line = key->public_key().to_text();
    // Without a comment the line ends after the key, with no trailing space.
    if (!request.comment.empty()) line += " " + request.comment;

    BRISVANE_TRY(prepare_folder(platform::folder_of(private_file)));
    // The access is set at creation, so the private key is at no time open to others.
    BRISVANE_TRY(write_new_file(private_file, text->expose(), Access::OwnerOnly));
    // Set up only once the private file is ours, and dismissed when the public one is complete. A
    // failure in between leaves no half of a pair.
    ScopeExit remove_private_file([&] { std::ignore = platform::remove_file(private_file); });
    BRISVANE_TRY(write_new_file(public_file, line + "\n", Access::Default));
    remove_private_file.dismiss();
    return KeygenOutcome{private_file, public_file, key->public_key().fingerprint(), std::move(line),
                         request.passphrase.has_value()};
}

}  // namespace brisvane::ssh

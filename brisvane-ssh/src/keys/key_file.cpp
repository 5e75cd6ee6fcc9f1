/*
 * Loads private keys from disk and words the errors for the user. Reading and decoding report bare
 * problems, to which `naming` adds the path on the way out. Decoding gives either a usable key or
 * an encrypted one, which carries its path and an unlock function until `decrypt_private_key`
 * calls that with a passphrase.
 */
#include "brisvane/ssh/keys/key_file.hpp"

#include <fmt/core.h>
#include <openssl/err.h>

#include "brisvane/base/match.hpp"
#include "brisvane/base/scope_exit.hpp"
#include "brisvane/platform/file.hpp"
#include "keys/containers.hpp"

namespace brisvane::ssh {
namespace {

template <class T>
Result<T, KeyFileError> naming(const Path& path, KeyResult<T> result) {
    return map_error(std::move(result),
                     [&](KeyFileError::Problem problem) { return KeyFileError{path, std::move(problem)}; });
}

KeyResult<SecretBytes> read_key_file(const Path& path) {
    const auto cannot_read = [](IoError error) { return KeyFileError::CannotRead{std::move(error)}; };
    auto file = BRISVANE_TRY(map_error(platform::File::open_for_reading(path), cannot_read));
    // Asked of the open file and not of the path, so the mode belongs to the file that is read
    // even if the path is replaced meanwhile.
    const auto metadata = BRISVANE_TRY(map_error(file.metadata(), cannot_read));
    auto content = BRISVANE_TRY(map_error(file.read_to_end<SecretBytes>(MAX_KEY_FILE_BYTES), cannot_read));
    // An empty optional means that the file exceeds the limit, which is a different case from a
    // failed read.
    if (!content) return fail(KeyFileError::TooLarge{MAX_KEY_FILE_BYTES});
    // Returns before any decoding, so a key that others can access is refused even if it is
    // encrypted.
    if (metadata.accessible_by_others()) return fail(KeyFileError::TooOpen{metadata.mode});
    return std::move(*content);
}

}  // namespace

std::string describe(const KeyFileError& error) {
    using E = KeyFileError;
    const std::string path = display_path(error.path);
    return match(
        error.value,
        [&](const E::CannotRead& e) { return fmt::format("cannot read {}: {}", path, describe(e.error)); },
        [&](const E::TooLarge& e) { return fmt::format("{} is larger than {} bytes", path, e.limit); },
        [&](const E::TooOpen& e) {
            // The mode is printed in octal, as chmod takes it: 420 appears as 0o644.
            return fmt::format("{} is accessible by other users (mode 0o{:o}); run chmod 600 on it", path,
                               e.mode);
        },
        [&](const E::NotAKey&) {
            return fmt::format(
                "{} is not a private key in a format brisvane reads (OpenSSH, PEM or PuTTY), or it is "
                "damaged",
                path);
        },
        [&](const E::WrongPassphrase&) { return fmt::format("wrong passphrase for {}", path); },
        [&](const E::TooManyRounds& e) {
            return fmt::format("{} uses {} key derivation rounds; at most {} are accepted", path, e.rounds,
                               e.limit);
        },
        [&](const E::UnsupportedKeyType& e) {
            return fmt::format("{} uses an unsupported key type {}", path, e.type);
        },
        [&](const E::UnsupportedCipher& e) {
            return fmt::format("{} is encrypted with {}, which brisvane does not read", path, e.cipher);
        },
        [&](const E::KdfTooExpensive&) {
            return fmt::format("{} asks for more memory or time to derive its key than brisvane allows",
                               path);
        });
}

Result<LoadedKey, KeyFileError> load_private_key_file(const Path& path) {
    const SecretBytes content = BRISVANE_TRY(naming(path, read_key_file(path)));
    return decode_private_key(content, path);
}

Result<LoadedKey, KeyFileError> decode_private_key(ByteView content, const Path& path) {
    // OpenSSL queues its errors by thread, where the thread's next job would take them for its own.
    const ScopeExit forget_errors(&ERR_clear_error);
    // A key without encryption is ready at once. The other kind takes the path along, so that a
    // later failure to unlock can still name the file.
    return match(
        BRISVANE_TRY(naming(path, read_any_key(chars_of(content), KdfLimits()))),
        [](PrivateKey key) { return LoadedKey(std::move(key)); },
        [&](EncryptedKey::Unlock unlock) { return LoadedKey(EncryptedKey{path, std::move(unlock)}); });
}

// The key is only borrowed, so the caller still has it after a wrong passphrase and need not read
// the file again.
Result<PrivateKey, KeyFileError> decrypt_private_key(const EncryptedKey& key, const Secret& passphrase) {
    // Runs after the result is built, on success and failure alike.
    const ScopeExit forget_errors(&ERR_clear_error);
    return naming(key.path, key.unlock(passphrase));
}

}  // namespace brisvane::ssh

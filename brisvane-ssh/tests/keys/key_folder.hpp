#pragma once

#include <gtest/gtest.h>

#include "brisvane/base/encoding.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/ssh/keys/key_file.hpp"
#include "brisvane/testing/files.hpp"
#include "brisvane/testing/host.hpp"

namespace brisvane::ssh {

inline constexpr std::string_view KEY_PASSPHRASE = "pass phrase 合言葉";

/// A folder in which the host's tools make and read keys. Its scripts find the passphrase in `$P`.
class KeyFolder : public testing::TempDir {
public:
    std::string run(std::string_view script) const {
        return testing::output_on_host({"sh", "-ec", "cd \"$1\"; P=$2; umask 077; " + std::string(script),
                                        "sh", testing::host_path(path()), std::string(KEY_PASSPHRASE)});
    }

    /// The key of a ".pub" file.
    PublicKey public_key(const Path& name) const {
        const std::string line = testing::read_file(*this / name);
        return PublicKey::from_blob(base64_decode(split_words(line).at(1)).value()).value();
    }
};

/// The key, decrypted if need be.
inline Result<PrivateKey, KeyFileError> unlocked(Result<LoadedKey, KeyFileError> loaded,
                                                 std::string_view passphrase = KEY_PASSPHRASE) {
    const LoadedKey key = BRISVANE_TRY(std::move(loaded));
    if (const auto* plain = std::get_if<PrivateKey>(&key)) return *plain;
    return decrypt_private_key(std::get<EncryptedKey>(key), Secret(passphrase));
}

/// The error's text, or "ok".
template <class T, class E>
std::string outcome_text(const Result<T, E>& result) {
    return result ? "ok" : describe(result.error());
}

}  // namespace brisvane::ssh

#pragma once

#include "connection/support.hpp"
#include "keys/key_folder.hpp"

namespace brisvane::ssh {

/// The outcome of logging in with this key file and nothing else.
inline std::string login_with_key(const testing::SshServer& server, const Path& key_file) {
    TestClient client(server);
    client.config.auth_methods = {AuthMethod::PublicKey};
    client.config.key_files = {key_file};
    client.prompter.answers = {std::string(KEY_PASSPHRASE)};
    return try_login(client);
}

}  // namespace brisvane::ssh

#pragma once

#include <gmock/gmock.h>

#include "brisvane/ssh/shell.hpp"
#include "brisvane/ssh/testing/test_client.hpp"
#include "brisvane/testing/async.hpp"

namespace brisvane::ssh {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using testing::eventually;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::run_async;
using testing::SshServer;
using testing::SshSoftware;
using ::testing::StartsWith;

/// "ok", or the error's text.
template <class T, class E>
std::string outcome(const Result<T, E>& result) {
    return result ? "ok" : describe(result.error());
}

/// The `outcome` of connecting.
std::string try_login(TestClient& client);

/// What the first key exchange agrees on.
ConnectionDetails details_of_login(TestClient& client);

/// Has ssh-keygen write a key whose comment is its file's name, and gives its public line.
std::string make_key(const Path& path, const std::string& type, const std::string& passphrase = "");

Task<ShellChannel> open_shell(SshConnection connection);

/// The output up to and including `text`; all of it if the shell ends before.
Task<std::string> read_until(ShellChannel& shell, std::string text);

struct ShellRun {
    std::string output;
    /// "status 3", "signal TERM", "closed", or the reason for which the connection ended.
    std::string end;
};
Task<ShellRun> read_to_end(ShellChannel& shell);

}  // namespace brisvane::ssh

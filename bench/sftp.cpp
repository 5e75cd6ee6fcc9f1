// Makes one copy over SFTP, for sftp_bench.py to time.

#include <cstdio>

#include <fmt/core.h>

#include "brisvane/base/async/runtime.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/ssh/sftp/open.hpp"
#include "brisvane/ssh/sftp/transfer.hpp"
#include "brisvane/ssh/testing/test_client.hpp"

namespace brisvane::ssh {
namespace {

// Connects to an SSH server on the loopback address, opens an SFTP session on the connection,
// copies one tree up or down and disconnects. or_fatal unwraps the result of each of these steps
// but the last, ending the program with the error's description on failure, so copy reads as a
// straight sequence.
template <class T, class E>
T or_fatal(Result<T, E> result) {
    if (!result) fatal(describe(result.error()));
    return std::move(*result);
}

// The parameters are values because a coroutine keeps them in its frame, where they outlast each
// suspension.
Task<> copy(SshConnectConfig config, Path known_hosts, bool upload, std::string source, std::string target) {
    ScriptedPrompter prompter;
    const SshConnection connection =
        or_fatal(co_await connect_ssh(std::move(config), {known_hosts, {}}, prompter));
    const SftpHandle sftp = or_fatal(co_await open_sftp_session(connection));
    if (upload) {
        or_fatal(co_await upload_tree(sftp, source, target, {}, Watch<TransferStatus>(), {}));
    } else {
        or_fatal(co_await download_tree(sftp, source, target, {}, Watch<TransferStatus>(), {}));
    }
    co_await connection.disconnect();
}

}  // namespace
}  // namespace brisvane::ssh

int main(int argc, char** argv) {
    using namespace brisvane;
    const std::vector<std::string> words(argv + 1, argv + argc);
    // The count is checked before the first word is read, and a wrong count and a bad port both
    // leave this empty.
    const auto port = words.size() == 7 ? parse_integer<std::uint16_t>(words[0]) : std::nullopt;
    if (!port) {
        fmt::print(stderr,
                   "usage: brisvane-bench-sftp PORT USER KEY KNOWN_HOSTS upload|download SOURCE TARGET\n");
        return 2;
    }
    const ssh::SshConnectConfig config{
        .host = "127.0.0.1", .port = *port, .user = words[1], .key_files = {words[2]}};
    Runtime::start().value()->block_on(ssh::copy(config, words[3], words[4] == "upload", words[5], words[6]));
}

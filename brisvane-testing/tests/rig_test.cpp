#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "brisvane/testing/files.hpp"
#include "brisvane/testing/host.hpp"
#include "brisvane/testing/peers.hpp"

namespace brisvane::testing {
namespace {

using ::testing::HasSubstr;
using namespace std::string_literals;

HostRun ssh(const SshServer& server, const TempDir& folder, const std::string& option = "-q") {
    return run_on_host({"ssh", "-Fnone", "-oBatchMode=yes", option, "-i", host_path(server.client_key()),
                        "-oUserKnownHostsFile=" + host_path(folder / "known_hosts"), "-p",
                        std::to_string(server.port()), server.user() + "@" + LOOPBACK, "cat note"});
}

TEST(Rig, HostProgramsShareFilesAndBytesWithTheTest) {
    const TempDir folder;
    const auto file = folder / "日本語" / "file";
    EXPECT_TRUE(host_path(file).ends_with("/日本語/file"));
    const auto bytes = "\0\r\n\xff"s + std::string(300'000, 'x');
    write_file(file, "");

    const auto run = run_on_host({"sh", "-c", "tee \"$0\"; echo oops >&2; exit 3", host_path(file)}, bytes);
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_EQ(run.out, bytes);
    EXPECT_EQ(run.err, "oops\n");
    EXPECT_EQ(read_file(local_path(host_path(file))), bytes);
    EXPECT_ANY_THROW(output_on_host({"false"}));
}

TEST(Rig, SshServersLogInPauseAndChangeTheirKeys) {
    for (const auto software : {SshSoftware::OpenSsh, SshSoftware::Dropbear}) {
        SshServer server({.software = software});
        const TempDir folder;
        write_file(folder / "known_hosts", server.known_hosts());
        write_file(server.home() / "note", "at home");

        server.pause();
        EXPECT_THAT(ssh(server, folder, "-oConnectTimeout=1").err, HasSubstr("timed out"));
        server.resume();
        EXPECT_EQ(ssh(server, folder).out, "at home") << server.log();

        server.change_host_keys();
        EXPECT_THAT(ssh(server, folder, "-T").err, HasSubstr("IDENTIFICATION HAS CHANGED"));
    }
}

TEST(Rig, APeerEndsWithItsObject) {
    std::string socket;
    {
        SshAgent agent;
        const TempDir folder;
        socket = "SSH_AUTH_SOCK=" + agent.socket();
        output_on_host({"ssh-keygen", "-N", "", "-C", "mine", "-f", host_path(folder / "key")});
        agent.add(folder / "key");
        EXPECT_THAT(output_on_host({"env", socket, "ssh-add", "-l"}), HasSubstr("mine"));
    }
    EXPECT_EQ(run_on_host({"env", socket, "ssh-add", "-l"}).exit_code, 2);
}

TEST(Rig, APeerThatCannotStartFailsTheTest) {
    EXPECT_ANY_THROW(SshServer({.settings = {"NoSuchSetting yes"}}));
}

}  // namespace
}  // namespace brisvane::testing

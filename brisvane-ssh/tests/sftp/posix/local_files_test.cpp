/*
 * Checks how transfers treat the local POSIX file system: links, pipes, sockets, odd names, file
 * modes and a write that fails. The remote side is the scripted in-memory server of the fixture,
 * so a test can change local files at an exact request. Several tests alter state of the whole
 * process, such as the umask, a resource limit or a signal handler, and put it back before they
 * end.
 */
#include <csignal>
#include <map>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "brisvane/base/scope_exit.hpp"
#include "sftp/fixture.hpp"

namespace brisvane::ssh::sftp {
namespace {

using SftpLocalFiles = ScriptedTest;

TEST_F(SftpLocalFiles, AnUploadSkipsLinksSpecialFilesAndNamesThatAreNotUnicode) {
    testing::write_file(local / "bad\xff", "x");
    std::filesystem::create_directory_symlink("/", local / "link");
    ASSERT_EQ(mkfifo((local / "pipe").c_str(), 0600), 0);
    const std::string folder = local.path().string();
    EXPECT_EQ(problems_of(upload(local.path(), "/r")),
              (Lines{folder + "/bad\\xff: the name is not Unicode",
                     folder + "/link: a symbolic link (not followed)",
                     folder + "/pipe: not a regular file or directory"}));
    // The three entries are refused by the walk, before a remote file is opened.
    EXPECT_EQ(server.count(PacketType::Open), 0U);
}

/// A socket bound at `path`, which cannot be opened as a file.
int bind_socket(const Path& path) {
    // Binding creates the socket's entry in the file system. The caller closes the descriptor and
    // removes the entry.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{.sun_family = AF_UNIX};
    // At most one byte less than the array is copied, and the rest was set to zero, so the path
    // stays terminated. A longer path would be cut.
    path.native().copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    return socket;
}

TEST_F(SftpLocalFiles, AnUploadNeverOpensWhatTookTheFilesPlaceAfterTheWalk) {
    const testing::TempDir outside;
    testing::write_file(outside / "secret", "mine");
    const Path file = local / "from" / "a";
    enum class Swap : std::uint8_t { Link, Pipe, Socket, Folder };
    const std::map<Swap, std::string> reasons = {{Swap::Link, "a symbolic link (not followed)"},
                                                 {Swap::Pipe, "not a regular file or directory"},
                                                 {Swap::Socket, "not a regular file or directory"},
                                                 {Swap::Folder, "now a directory, not a file"}};
    for (const auto& [swap, reason] : reasons) {
        testing::write_file(file, "plain");
        int socket = -1;
        // The request to make "/r/t" comes after the walk has planned "a" as a regular file and
        // before the file is opened. Returning false lets the server answer as usual.
        on(PacketType::MakeDir, [&](const Asked&) {
            std::filesystem::remove(file);
            if (swap == Swap::Link) std::filesystem::create_symlink(outside / "secret", file);
            if (swap == Swap::Pipe) EXPECT_EQ(mkfifo(file.c_str(), 0600), 0);
            if (swap == Swap::Socket) socket = bind_socket(file);
            if (swap == Swap::Folder) testing::write_file(file / "inside", "not planned");
            return false;
        });
        EXPECT_EQ(problems_of(upload(local / "from", "/r/t")), Lines{file.string() + ": " + reason});
        // The file counts as dealt with, 1 of 1, and its 5 planned bytes are gone from the total.
        EXPECT_EQ(status, (TransferStatus{"", 1, 1, 0, 0, TransferPhase::Finished}));
        EXPECT_EQ(server.count(PacketType::Open), 0U);
        if (socket >= 0) ::close(socket);
        // The folder swap leaves something inside, which a plain `remove` would refuse to delete.
        std::filesystem::remove_all(file);
        // The next round has to start without the remote folder.
        server.nodes.erase("/r/t");
    }
}

TEST_F(SftpLocalFiles, ADownloadNeverWritesThroughALink) {
    const testing::TempDir outside;
    testing::write_file(outside / "secret", "mine");
    std::filesystem::create_symlink(outside / "secret", local / "file");
    std::filesystem::create_directory_symlink(outside.path(), local / "folder");
    server.add("/r", "file", {.content = "theirs"});
    server.add("/r", "folder", {ScriptedSftpServer::FOLDER_MODE});
    server.add("/r/folder", "secret", {.content = "theirs"});

    // "file" comes first and succeeds: its link is replaced, not followed. The linked folder then
    // stops the transfer.
    EXPECT_EQ(outcome_of(download("/r", local.path())),
              (local / "folder").string() + " exists and is not a directory");
    EXPECT_EQ(testing::read_file(local / "file"), "theirs");
    EXPECT_EQ(tree_of(outside.path()), (Tree{{"secret", "mine"}}));
}

TEST_F(SftpLocalFiles, ADownloadGetsTheUsualMode) {
    // A new file usually gets 0666 without the umask's bits: 0666 & ~027 = 0640. The server's
    // 04777 must have no influence.
    const mode_t before = umask(027);
    // The umask belongs to the process, and the ASSERT below can leave the test early.
    const ScopeExit restore([before] { umask(before); });
    server.add("/r", "a", {.mode = 0104777});
    ASSERT_EQ(outcome_of(download("/r/a", local / "a")), "ok");
    EXPECT_EQ(std::filesystem::status(local / "a").permissions(), std::filesystem::perms{0640});
}

TEST_F(SftpLocalFiles, AFullDiskLeavesTheOldFile) {
    testing::write_file(local / "a", "old");
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. When it is
    // ignored, the write fails with EFBIG, error 27 on Linux.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    const ScopeExit restore([&] { std::signal(SIGXFSZ, handler); });

    // The write that fails is the last one, the one before it, or one in the middle of the file.
    for (const std::size_t size : {200'000U, 600'000U, 3'000'000U}) {
        // The node is not listed in "/r", which does not matter as the file is asked for by its
        // path.
        server.nodes["/r/a"].content = patterned(size);
        // Only the soft limit drops to 100,000 bytes. With the hard limit unchanged, an ordinary
        // user may raise it again.
        const rlimit tight{100'000, before.rlim_max};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
        const auto result = download("/r/a", local / "a");
        // The limit is lifted before the checks, which may themselves have to write.
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
        EXPECT_EQ(outcome_of(result), (local / "a").string() + ": File too large (os error 27)");
        EXPECT_EQ(tree_of(local.path()), (Tree{{"a", "old"}}));
    }
}

}  // namespace
}  // namespace brisvane::ssh::sftp

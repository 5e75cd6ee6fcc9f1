/*
 * Runs the SFTP client against a real OpenSSH server and compares the outcome with what the host's
 * own shell tools report. Each SftpOpenSsh test starts a server, connects through `connect_to`,
 * opens a session and runs its steps inside one `run_async` coroutine. Files are prepared and
 * checked outside the client, with shell commands or local file calls, so a mistake in the client
 * cannot hide itself. The last test uses a scripted server instead, because it needs a refused
 * subsystem.
 */
#include "brisvane/ssh/sftp/open.hpp"
#include "brisvane/ssh/testing/test_client.hpp"
#include "brisvane/testing/host.hpp"
#include "sftp/fixture.hpp"

namespace brisvane::ssh::sftp {
namespace {

using testing::run_async;
using testing::write_file;

// Existing targets are overwritten without a question, so no test here has to supply an answer.
const TransferOptions REPLACE{.replace = {ReplaceMode::ReplaceAll}};

// The TestClient ends with this coroutine, while the connection it made is used long afterwards by
// the caller.
Task<SshConnection> connect_to(const testing::SshServer& server) {
    TestClient client(server);
    co_return co_await client.connect();
}

/// The hash of every file below a folder, as the host's own tools see it.
std::string hashes_of(const Path& folder) {
    // The shell gets the folder as `$0`, which spares it any quoting. Changing into it first makes
    // the names relative, so two trees under different roots give equal text. `find` promises no
    // order, hence the sort by name.
    return testing::output_on_host({"sh", "-c", "cd \"$0\" && find . -type f -exec sha256sum {} + | sort -k2",
                                    testing::host_path(folder)});
}

TEST(SftpOpenSsh, TreesGoUpAndDownWithEqualHashes) {
    // The server asks for new keys after about 2 MB, so the 5,000,000-byte file crosses several
    // key exchanges in each direction.
    const testing::SshServer server({.settings = {"RekeyLimit 2M"}});
    const testing::TempDir local;
    // The sizes sit on both sides of one 32768-byte request; 524288 is exactly 16 of them, and
    // 5,000,000 is 152 full requests and a rest of 19,264 bytes.
    for (const std::size_t size : {0U, 1U, 32767U, 32768U, 32769U, 524288U, 5'000'000U}) {
        write_file(local / "from" / std::to_string(size), patterned(size));
    }
    // 150 small files of 0 to 149 bytes, below a folder whose name has a space and non-ASCII
    // letters.
    for (std::size_t number = 0; number < 150; ++number) {
        write_file(local / "from" / path_from_utf8("日本語 é") / "many" / std::to_string(number),
                   patterned(number));
    }
    // The hashes cover files alone, so an empty folder needs its own check at the end.
    create_directory(local / "from" / "empty");

    run_async([&]() -> Task<> {
        const SftpHandle sftp = (co_await open_sftp_session(co_await connect_to(server))).value();
        const auto up =
            co_await upload_tree(sftp, local / "from", "tree", REPLACE, Watch<TransferStatus>(), {});
        EXPECT_EQ(problems_of(up), Lines{});
        // The real file "1" is one byte long. If the download kept any of this longer text, the
        // hashes would differ.
        write_file(local / "to" / "1", "older and longer");
        const auto down =
            co_await download_tree(sftp, "tree/", local / "to", REPLACE, Watch<TransferStatus>(), {});
        EXPECT_EQ(problems_of(down), Lines{});
        // 7 files of chosen sizes and 150 small ones.
        EXPECT_EQ(down.value().files_copied, 157U);
    });
    const std::string hashes = hashes_of(local / "from");
    EXPECT_EQ(hashes_of(server.home() / "tree"), hashes);
    EXPECT_EQ(hashes_of(local / "to"), hashes);
    EXPECT_TRUE(is_directory(local / "to" / "empty"));
}

TEST(SftpOpenSsh, ListsAndReportsWhatItCannotCopy) {
    const testing::SshServer server;
    const testing::TempDir local;
    // One folder holds a pipe, a link to `/` and a file whose name is the byte 0xFF after an "f".
    // Beside it lies a 6-byte file that its owner may not read, with a fixed time.
    testing::output_on_host({"sh", "-c",
                             "cd \"$0\" && mkdir d && mkfifo d/pipe && ln -s / d/link && printf abc > "
                             "\"d/$(printf 'f\\377')\" && "
                             "printf secret > locked && chmod 0 locked && touch -d @1000000000 locked",
                             server.remote_home()});
    run_async([&]() -> Task<> {
        const SftpHandle sftp = (co_await open_sftp_session(co_await connect_to(server))).value();
        const auto home = co_await sftp_realpath_step(sftp, ".");
        EXPECT_EQ(home.value(), server.remote_home());
        const auto locked = co_await stat_remote(sftp, "locked");
        // Looking at a file needs no right to read it: 6 is the length of "secret", 0 the mode.
        EXPECT_EQ(locked.value(), (RemoteEntry{"locked", RemoteKind::File, 6, 0, 1'000'000'000}));
        const auto missing = co_await stat_remote(sftp, "missing");
        EXPECT_TRUE(missing.error().is_not_found());

        // The unreadable file is itself the source here, so the transfer fails as a whole instead
        // of listing a problem.
        const auto denied =
            co_await download_tree(sftp, "locked", local / "a", REPLACE, Watch<TransferStatus>(), {});
        EXPECT_EQ(outcome_of(denied), "locked: Permission denied");
        Lines skipped =
            problems_of(co_await download_tree(sftp, "d", local / "d", REPLACE, Watch<TransferStatus>(), {}));
        // The server lists a folder in no fixed order.
        std::ranges::sort(skipped);
        EXPECT_EQ(skipped, (Lines{"d/f\\xff: the name is not UTF-8", "d/link: a symbolic link (not followed)",
                                  "d/pipe: not a regular file or directory"}));
    });
    // The folder arrives empty, and the refused download of "locked" has left no "a".
    EXPECT_EQ(tree_of(local.path()), (Tree{{"d", "/"}}));
}

/// Calls `action` as soon as a transfer has moved some bytes.
Task<> once_under_way(Watcher<TransferStatus> status, std::function<void()> action) {
    // The current value is looked at before waiting, so progress made earlier is not missed. The
    // loop also ends when `changed` gives false, and the action runs then too.
    while (status.get().bytes_done == 0 && co_await status.changed()) {
    }
    action();
}

TEST(SftpOpenSsh, ACancelledUploadAndACutDownloadLeaveNothing) {
    testing::SshServer server;
    const testing::TempDir local;
    write_file(local / "old", "old");
    // A sparse file: 8 GiB long without taking that room, and long enough that the transfer is
    // still running when the action strikes.
    testing::output_on_host({"truncate", "-s", "8G", server.remote_home() + "/huge"});

    run_async([&]() -> Task<> {
        const SftpHandle sftp = (co_await open_sftp_session(co_await connect_to(server))).value();
        const CancelSignal cancel;
        Watch<TransferStatus> sending;
        // The watcher has to be taken before `sending` is moved into the upload on the next
        // statement.
        const auto canceller = spawn(once_under_way(sending.watch(), [&] { cancel.raise(); }));
        const auto up =
            co_await upload_tree(sftp, server.home() / "huge", "copy", REPLACE, std::move(sending), cancel);
        EXPECT_EQ(outcome_of(up), "the transfer was cancelled");
        // This also shows that the session outlives a cancelled transfer, as the request gets a
        // proper answer.
        const auto copy = co_await stat_remote(sftp, "copy");
        EXPECT_EQ(outcome_of(copy), "copy: No such file");

        Watch<TransferStatus> receiving;
        const auto cutter = spawn(once_under_way(receiving.watch(), [&] { server.kill(); }));
        const auto down =
            co_await download_tree(sftp, "huge", local / "old", REPLACE, std::move(receiving), {});
        EXPECT_EQ(outcome_of(down), "the SFTP session has ended");
    });
    // The old text is intact, and no partial file lies beside it.
    EXPECT_EQ(tree_of(local.path()), (Tree{{"old", "old"}}));
}

TEST(SftpOpenSsh, ASlotSharesOneSessionAndReplacesOnlyOneThatHasEnded) {
    const testing::SshServer server;
    run_async([&]() -> Task<> {
        const SshConnection connection = co_await connect_to(server);
        const SftpSlot slot;
        // Both calls run at once on an empty slot. Equal addresses show that the second joined the
        // first instead of opening its own session.
        const auto [first, second] =
            co_await join_all(open_transfer_sftp(slot, connection), open_transfer_sftp(slot, connection));
        EXPECT_EQ(&first.value().client(), &second.value().client());

        // OpenSSH's server exits at a request that is longer than it allows.
        const auto fatal_request = co_await stat_remote(*first, std::string(300'000, 'x'));
        EXPECT_EQ(outcome_of(fatal_request), "the SFTP session has ended");
        const auto replacement = co_await open_transfer_sftp(slot, connection);
        const auto again = co_await open_transfer_sftp(slot, connection);
        // The slot dropped the ended session once and then keeps handing out its successor.
        EXPECT_EQ(&replacement.value().client(), &again.value().client());
        const auto home = co_await list_remote_directory(*replacement, ".");
        EXPECT_EQ(outcome_of(home), "ok");

        co_await connection.disconnect();
        // A fresh slot holds no earlier session, so this error can come from the closed connection
        // alone.
        const auto after_the_end = co_await open_transfer_sftp(SftpSlot(), connection);
        EXPECT_EQ(outcome_of(after_the_end), "the SFTP session has ended");
    });
}

TEST(SftpSubsystem, SaysWhenTheServerOffersNoSftp) {
    const ScriptedServer server({.refused_request = "subsystem"});
    TestClient client(server);
    run_async([&]() -> Task<> {
        const auto opened = co_await open_sftp_session(co_await client.connect());
        EXPECT_EQ(outcome_of(opened), "the server does not offer SFTP");
    });
}

}  // namespace
}  // namespace brisvane::ssh::sftp

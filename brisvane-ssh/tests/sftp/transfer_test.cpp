/*
 * Tests whole uploads and downloads against the scripted server, above all that a target ends as
 * the old file or as the complete new one. New content first goes to a staged file, named
 * ".brisvane-" and ".part", which then takes the target's place; where that cannot work, an upload
 * writes into the target itself. Tests set up nodes and local files, install a script that
 * interferes at a chosen request, run one transfer and inspect both sides. `server.log` and
 * `server.held` start empty with each session, whereas `server.nodes`, the script and `options`
 * last until a test changes them.
 */
#include <map>

#include "sftp/fixture.hpp"

namespace brisvane::ssh::sftp {
namespace {

using testing::read_file;
using testing::write_file;

// The size of a request when the server states no limits, as in these tests.
constexpr std::size_t CHUNK = 32768;
constexpr std::uint32_t FOLDER = ScriptedSftpServer::FOLDER_MODE;
const std::string CANCELLED = "the transfer was cancelled";

// What `strike_at` does to the chosen request: cancel the transfer and answer normally, cancel and
// never answer, end the stream, or reply with a failure.
enum class Mishap { CancelAndAnswer, CancelAndStall, Cut, Failure };

class SftpTransfer : public ScriptedTest {
protected:
    void add_file(const std::string& name, std::string content) {
        server.add("/r", name, {.content = std::move(content)});
    }

    /// Strikes at the request with this number; the greeting is number 0.
    void strike_at(std::size_t number, Mishap mishap) {
        // Number and mishap are copied, since the script runs long after this call has returned.
        server.script = [=, this](const Asked& asked) {
            // The server logs a request before it calls the script, so request number 2 arrives
            // when the log holds 3.
            if (server.log.size() != number + 1) return false;
            if (mishap == Mishap::Cut) return server.cut();
            if (mishap == Mishap::Failure) {
                // The script answers in place of the server, so it also has to do the count that
                // `answer` does for a Close.
                if (asked.type == PacketType::Close) --server.open_handles;
                return server.send_status(asked, StatusCode::Failure);
            }
            cancel.raise();
            // False leaves the request to the server. For a stall, `hold` puts it aside and
            // returns true.
            return mishap == Mishap::CancelAndStall && server.hold(asked);
        };
    }

    /// How many files that were to take a target's place are on the server.
    [[nodiscard]] std::ptrdiff_t staged() const {
        return std::ranges::count_if(server.nodes, [](const auto& node) {
            return node.first.contains("/.brisvane-") && node.first.ends_with(".part");
        });
    }

    /// Answers the replace questions in turn, and notes them in `questions`. While a question is open, no
    /// file of the upload stands on the server, which would stay there if no answer ever came.
    void answer_with(std::vector<ReplaceAnswer> answers) {
        // The size of `questions` picks the answer, so this must start from zero whenever new
        // answers are set.
        questions.clear();
        options.replace = {ReplaceMode::Ask, [this, answers](std::string name) -> Task<ReplaceAnswer> {
                               EXPECT_EQ(staged(), 0) << "while " << name << " is asked about";
                               questions.push_back(std::move(name));
                               // The name was added just before, so the first question takes
                               // answer 0. One question more than there are answers makes `at`
                               // throw.
                               co_return answers.at(questions.size() - 1);
                           }};
    }

    Lines questions;
};

TEST_F(SftpTransfer, KeepsSixteenRequestsInFlightAndTakesRepliesInAnyOrder) {
    const auto answer_backwards = [&](const Asked& asked) {
        // Requests pile up until 16 are held, then get their replies latest first. A client that
        // kept fewer in flight would wait for ever.
        return server.hold(asked) && (server.held.size() < 16 || server.release());
    };
    // 47 reads carry data and one more looks past the end, 48 in all. That is three full batches
    // of 16; a batch left incomplete would never be released.
    const std::string down = patterned(47 * CHUNK);
    add_file("down", down);
    on(PacketType::Read, answer_backwards);
    EXPECT_EQ(outcome_of(download("/r/down", local / "down")), "ok");
    EXPECT_TRUE(read_file(local / "down") == down);

    // Writes need no extra request at the end, so here 48 chunks make the three batches.
    const std::string up = patterned(48 * CHUNK);
    write_file(local / "up", up);
    on(PacketType::Write, answer_backwards);
    EXPECT_EQ(outcome_of(upload(local / "up", "/r/up")), "ok");
    EXPECT_TRUE(server.nodes["/r/up"].content == up);

    const auto cancel_when_full = [&](const Asked& asked) {
        // 15 are held when the sixteenth request comes in. As no reply arrives after the cancel, a
        // count of 16 shows that nothing further was sent.
        if (server.held.size() == 15) cancel.raise();
        return server.hold(asked);
    };
    on(PacketType::Read, cancel_when_full);
    EXPECT_EQ(outcome_of(download("/r/down", local / "down")), CANCELLED);
    EXPECT_EQ(server.count(PacketType::Read), 16U);
    on(PacketType::Write, cancel_when_full);
    EXPECT_EQ(outcome_of(upload(local / "up", "/r/up")), CANCELLED);
    EXPECT_EQ(server.count(PacketType::Write), 16U);
    EXPECT_EQ(status.bytes_done, 0U) << "only acknowledged bytes count";
    EXPECT_TRUE(server.nodes.contains("/r/up")) << "a file that is being replaced is not removed";
}

TEST_F(SftpTransfer, FillsTheGapsThatShortReadsLeave) {
    const std::string content = patterned(20 * CHUNK + 5);
    add_file("a", content);
    for (const bool size_is_known : {true, false}) {
        // The request is taken by value because the script shortens it before passing it on.
        server.script = [&](Asked asked) {
            if (asked.type == PacketType::Lstat && !size_is_known) {
                // These attributes have only the mode: flag 4 and 0x81A4, which is 0100644. The
                // client has to copy the file without knowing its size.
                return server.send(PacketType::Attrs, asked.id, Bytes{0, 0, 0, 4, 0, 0, 0x81, 0xA4});
            }
            // A request for 32768 bytes gets 10,000, so the client must ask again for the other
            // 22,768 and put them in the right place.
            if (asked.type == PacketType::Read) asked.number = std::min(asked.number, 10'000U);
            return server.answer(asked);
        };
        EXPECT_EQ(outcome_of(download("/r/a", local / "a")), "ok");
        EXPECT_TRUE(read_file(local / "a") == content);
        EXPECT_EQ(status.bytes_done, content.size());
    }
}

TEST_F(SftpTransfer, NoticesAFileThatChangesItsSize) {
    const auto download_resized = [&](std::size_t planned, std::size_t actual) {
        add_file("a", patterned(planned));
        // The resize falls between the walk, which saw the planned size, and the first read.
        on(PacketType::Open, [&](const Asked&) {
            server.nodes["/r/a"].content.resize(actual);
            return false;
        });
        return outcome_of(download("/r/a", local / "a"));
    };
    // At exactly one chunk the extra byte lies outside the last planned request, so a client that
    // stopped there would miss it.
    for (const std::size_t planned : {std::size_t{0}, std::size_t{100}, CHUNK}) {
        EXPECT_EQ(download_resized(planned, planned + 1), "/r/a grew while it was copied");
        EXPECT_EQ(tree_of(local.path()), Tree{});
    }
    // A download accepts a file that shrank, and the total of 100 bytes is corrected to the 40
    // that came.
    EXPECT_EQ(download_resized(100, 40), "ok");
    EXPECT_EQ(status, (TransferStatus{"", 1, 1, 40, 40, TransferPhase::Finished}));

    // A file changes its size after the walk and before it is read, or while it is read.
    const Path b = local / "from" / "b";
    const auto upload_resized = [&](std::size_t planned, std::size_t actual, PacketType when) {
        write_file(b, patterned(planned));
        on(when, [&, actual](const Asked&) {
            // The script runs for each request of that type, and the file must change just once.
            if (std::filesystem::file_size(b) != actual) std::filesystem::resize_file(b, actual);
            return false;
        });
        const auto outcome = outcome_of(upload(local / "from", "/r/t"));
        // The next call starts again without the folder.
        server.nodes.erase("/r/t");
        return outcome;
    };
    const std::string grew = escape_local_path(b) + " grew while it was copied";
    const std::string shrank = escape_local_path(b) + " shrank while it was copied";
    // Looks for files below "/r/t" as well as staged ones, whichever folder they are in.
    const auto nothing_left = [&] {
        return std::ranges::none_of(server.nodes, [](const auto& node) {
            return node.first.starts_with("/r/t/") || node.first.contains(".brisvane-");
        });
    };
    for (const std::size_t planned : {std::size_t{0}, std::size_t{100}, CHUNK}) {
        EXPECT_EQ(upload_resized(planned, planned + 1, PacketType::MakeDir), grew);
        // A file of no bytes cannot shrink.
        if (planned > 0) EXPECT_EQ(upload_resized(planned, planned - 1, PacketType::MakeDir), shrank);
    }
    // Its third block is read once the server has seen the first write.
    EXPECT_EQ(upload_resized(100 * CHUNK, 200 * CHUNK, PacketType::Write), grew);
    EXPECT_EQ(upload_resized(100 * CHUNK, 20 * CHUNK, PacketType::Write), shrank);
    EXPECT_TRUE(nothing_left()) << "nothing is left of the copy";

    // Written in place, a file that was replaced is as far as it was written, but the upload still fails.
    server.posix_rename = false;
    for (const std::size_t actual : {20 * CHUNK, 200 * CHUNK}) {
        // The previous round changed the length of the local file.
        write_file(b, patterned(100 * CHUNK));
        server.nodes["/r/t/b"] = {.content = "old"};
        on(PacketType::Write, [&, actual](const Asked&) {
            if (std::filesystem::file_size(b) != actual) std::filesystem::resize_file(b, actual);
            return false;
        });
        options.replace = {ReplaceMode::ReplaceAll};
        EXPECT_EQ(outcome_of(upload(b, "/r/t/b")), actual < 100 * CHUNK ? shrank : grew);
    }
}

TEST_F(SftpTransfer, RefusesMoreDataThanItAskedFor) {
    add_file("a", patterned(3 * CHUNK));
    // One byte more than requested. It must not be cut off silently, as the server's data can no
    // longer be relied on.
    on(PacketType::Read, [&](const Asked& asked) { return server.send_data(asked, patterned(CHUNK + 1)); });
    EXPECT_EQ(outcome_of(download("/r/a", local / "a")),
              "the server answered in a way SFTP does not allow: more data than was asked for");
    EXPECT_EQ(tree_of(local.path()), Tree{});
}

TEST_F(SftpTransfer, ADownloadLeavesTheOldFileOrTheWholeNewOneWheneverItIsStruck) {
    // More than the 16 requests in flight, with a last chunk of one byte, so strikes hit a full
    // window, its refill and the tail.
    const std::string content = patterned(18 * CHUNK + 1);
    add_file("a", content);
    ASSERT_EQ(outcome_of(download("/r", local.path())), "ok");
    // A run without a mishap shows how many requests there are to strike at.
    const std::size_t requests = server.log.size();

    for (const Mishap mishap : {Mishap::CancelAndStall, Mishap::Cut, Mishap::Failure}) {
        // Request 0 is the greeting, and the last request is left out.
        for (std::size_t number = 1; number + 1 < requests; ++number) {
            SCOPED_TRACE(number);
            write_file(local / "a", "old");
            // A round may have put the new file in place, so the old one is written afresh.
            strike_at(number, mishap);
            const auto result = download("/r", local.path());
            // Only the failure to close the listing is of no account.
            EXPECT_EQ(result.has_value(),
                      mishap == Mishap::Failure && server.log[number].type == PacketType::Close);
            // Comparing the whole tree also rules out a partial file left beside the target.
            EXPECT_TRUE((tree_of(local.path()) == Tree{{"a", result ? content : "old"}}));
        }
    }
}

TEST_F(SftpTransfer, AnUploadLeavesTheOldFileOrTheWholeNewOneWheneverItIsStruck) {
    const std::string content = patterned(18 * CHUNK + 1);
    write_file(local / "a", content);
    // The third way asks before it replaces.
    for (const auto [replacing, asking] : {std::pair{false, false}, {true, false}, {true, true}}) {
        // The script of the previous way would otherwise strike in the run that counts the
        // requests.
        server.script = nullptr;
        options.replace = {ReplaceMode::ReplaceAll};
        // Brings the target back to its first state before each run. The answers are renewed too,
        // since each run uses them up.
        const auto start = [&] {
            server.nodes.erase("/r/a");
            // The mode differs from that of a new file, so the check below can tell whether a
            // replaced file kept it.
            if (replacing) server.nodes["/r/a"] = {.mode = 0100600, .content = "old"};
            if (asking) answer_with({ReplaceAnswer::Replace});
        };
        start();
        ASSERT_EQ(outcome_of(upload(local / "a", "/r/a")), "ok");
        EXPECT_EQ(server.nodes["/r/a"].mode, replacing ? 0100600U : ScriptedSftpServer::FILE_MODE);
        const std::size_t requests = server.log.size();
        // Whether the request that puts the file in place reached the server.
        const auto renames = [&] {
            // `to` is filled for renames alone.
            return std::ranges::any_of(server.log, [](const Asked& asked) { return !asked.to.empty(); });
        };

        for (const Mishap mishap : {Mishap::CancelAndAnswer, Mishap::Cut, Mishap::Failure}) {
            for (std::size_t number = 1; number < requests; ++number) {
                SCOPED_TRACE(::testing::Message()
                             << replacing << asking << " " << int(mishap) << " " << number);
                start();
                strike_at(number, mishap);
                const auto result = upload(local / "a", "/r/a");
                const auto target = server.nodes.find("/r/a");
                const bool whole = target != server.nodes.end() && target->second.content == content;
                // A transfer cancelled while its file takes the target's place may have seen it done.
                EXPECT_TRUE(whole || (!result && (replacing ? target->second.content == "old"
                                                            : target == server.nodes.end())));
                // The new file is in place exactly when the upload reports success, with one
                // exception: a rename that reached the server before the cancel took effect is
                // carried out although the result says cancelled.
                EXPECT_EQ(whole, result.has_value() || mishap == Mishap::CancelAndAnswer && renames());
                // Only a server that is gone, or that will not remove it, keeps the file on its way.
                const bool kept =
                    (mishap == Mishap::Cut && number > 1) ||
                    (mishap == Mishap::Failure && server.log[number].type == PacketType::Remove);
                // Where a leftover is allowed, the value is compared with itself and so always
                // passes. In the other cases the number must be 0.
                EXPECT_EQ(staged(), kept ? staged() : 0);
                // Leftovers would be counted in the next round.
                std::erase_if(server.nodes,
                              [](const auto& node) { return node.first.contains(".brisvane-"); });
            }
        }
    }
}

TEST_F(SftpTransfer, AServerThatCanTakeNoNewFileLeavesTheTargetAlone) {
    // As a disk without room for another file answers.
    on(PacketType::Open, [&](const Asked& asked) {
        // Only the opening of a staged file is refused. Opening the target itself would work, so a
        // client that tried it would be noticed.
        return asked.path.contains(".brisvane-") && server.send_status(asked, StatusCode::Failure);
    });
    write_file(local / "a", "new");
    for (const bool replacing : {false, true}) {
        server.nodes.erase("/r/a");
        if (replacing) server.nodes["/r/a"] = {.content = "older"};
        EXPECT_EQ(outcome_of(upload(local / "a", "/r/a")), "/r/a: Failure");
        EXPECT_EQ(server.nodes.contains("/r/a"), replacing);
        // Writing in place would first empty the old file on a disk that may have no room for the
        // new one. Hence a plain Failure ends the upload.
        if (replacing) EXPECT_EQ(server.nodes["/r/a"].content, "older");
        // The refused attempt is the sole one: the target was not opened.
        EXPECT_EQ(server.count(PacketType::Open), 1U);
    }
}

TEST_F(SftpTransfer, WritesInPlaceWhereTheServerCannotPutAFileBesideItsTarget) {
    write_file(local / "a", "new");
    const auto opened = [&] {
        Lines paths;
        for (const Asked& asked : server.log) {
            if (asked.type == PacketType::Open) paths.push_back(asked.path);
        }
        return paths;
    };
    // First the server has no rename that replaces; then it has one but denies a new file in the
    // folder. Unlike a plain Failure, that denial lets the upload write in place.
    for (const bool renames : {false, true}) {
        server.posix_rename = renames;
        if (renames) {
            on(PacketType::Open, [&](const Asked& asked) {
                return asked.path.contains(".brisvane-") &&
                       server.send_status(asked, StatusCode::PermissionDenied);
            });
        }
        // Each way is tried for a target that is missing and then for one that exists.
        server.nodes.erase("/r/a");
        ASSERT_EQ(outcome_of(upload(local / "a", "/r/a")), "ok");
        server.nodes["/r/a"] = {.mode = 0100600, .content = "older"};
        ASSERT_EQ(outcome_of(upload(local / "a", "/r/a")), "ok");
        EXPECT_EQ(server.nodes["/r/a"].content, "new");
        // Opening a file to truncate it keeps its mode, so none has to be set.
        EXPECT_EQ(server.nodes["/r/a"].mode, 0100600U);
        EXPECT_EQ(server.count(PacketType::Rename) + server.count(PacketType::FSetStat), 0U);
        // In the second way a staged file is tried first, so the target is the last path opened,
        // not the only one.
        EXPECT_EQ(opened().back(), "/r/a");
    }
}

TEST_F(SftpTransfer, PutsTheNewFileInPlaceOnlyWhereThatChangesNothingTheServerShows) {
    write_file(local / "a", "new");
    // `code` is copied because the script outlives this call; the rest of the test outlives the
    // script.
    const auto refuse = [&](PacketType type, StatusCode code) {
        on(type, [&, code](const Asked& asked) { return server.send_status(asked, code); });
    };
    // What the target is, or what the server refuses; and whether the new file takes the target's place.
    const std::tuple<std::string, ScriptedSftpServer::Node, std::function<void()>, bool> cases[] = {
        {"the user's own", {.mode = 0100640}, [] {}, true},
        {"another user's", {.mode = 0100666, .owner = {1001, 1000}}, [] {}, false},
        {"of another group", {.mode = 0100660, .owner = {1000, 1001}}, [] {}, false},
        {"read-only", {.mode = 0100444}, [] {}, false},
        {"no permissions set",
         {},
         [&] { refuse(PacketType::FSetStat, StatusCode::PermissionDenied); },
         false},
        {"setting unsupported", {}, [&] { refuse(PacketType::FSetStat, StatusCode::Unsupported); }, false},
        {"no attributes of a handle", {}, [&] { refuse(PacketType::FStat, StatusCode::Unsupported); }, false},
        {"rename refused", {}, [&] { refuse(PacketType::Extended, StatusCode::PermissionDenied); }, false},
        {"rename failed", {}, [&] { refuse(PacketType::Extended, StatusCode::Failure); }, false},
    };
    // The scripted server checks no permissions itself, so a target that is read-only or another
    // user's can be written. What is tested is the way the client chooses.
    for (const auto& [what, node, script, renamed] : cases) {
        SCOPED_TRACE(what);
        // A case without a refusal must not inherit the script of the case before it.
        server.script = nullptr;
        script();
        ScriptedSftpServer::Node old = node;
        old.content = "the old content";
        server.nodes["/r/a"] = old;
        ASSERT_EQ(outcome_of(upload(local / "a", "/r/a")), "ok");
        const ScriptedSftpServer::Node& now = server.nodes["/r/a"];
        EXPECT_EQ(now.content, "new");
        EXPECT_EQ(now.mode, old.mode);
        // A renamed file would belong to the server's user 1000 and group 1000. For a target of
        // 1001 the owner survives only if the upload writes in place.
        EXPECT_EQ(now.owner, old.owner);
        // If the target was never opened, its content can only have come by a rename.
        EXPECT_EQ(std::ranges::none_of(server.log,
                                       [](const Asked& asked) {
                                           return asked.type == PacketType::Open && asked.path == "/r/a";
                                       }),
                  renamed);
        // Where the way by a staged file fails halfway, the file must be removed before the upload
        // falls back.
        EXPECT_EQ(staged(), 0);
    }
}

TEST_F(SftpTransfer, RemovesWhatUploadsThatNeverEndedLeftInTheFolder) {
    const auto now = static_cast<std::uint32_t>(std::time(nullptr));
    const std::uint32_t long_ago = now - 25 * 3600;
    // The folder is added first, because `leave` would otherwise create it with the mode of a
    // file.
    server.add("/r", "t", {FOLDER});
    const auto leave = [&](const std::string& name, std::uint32_t mode, std::uint32_t modified) {
        server.add("/r/t", ".brisvane-" + name, {.mode = mode, .modified = modified});
    };
    // The one entry that has to go: six letters or digits between prefix and suffix, a regular
    // file, and 25 hours old.
    leave("Ab3xY9.part", ScriptedSftpServer::FILE_MODE, long_ago);
    // An hour old, so another upload may still be writing it.
    leave("Zz0000.part", ScriptedSftpServer::FILE_MODE, now - 3600);
    // From here on each entry is old but differs in one respect: five characters, a further
    // suffix, a hyphen, a link, a folder. Such things may belong to somebody else.
    leave("Ab3xY.part", ScriptedSftpServer::FILE_MODE, long_ago);
    leave("Ab3xY9.part.txt", ScriptedSftpServer::FILE_MODE, long_ago);
    leave("Ab-xY9.part", ScriptedSftpServer::FILE_MODE, long_ago);
    leave("Qq1111.part", ScriptedSftpServer::LINK_MODE, long_ago);
    leave("Qq2222.part", FOLDER, long_ago);
    // "d" does not exist on the server, so the upload makes it and need not look for leftovers
    // there.
    for (const char* name : {"a", "b", "d/c"}) write_file(local / "t" / name, "x");

    ASSERT_EQ(outcome_of(upload(local / "t", "/r/t")), "ok");
    EXPECT_FALSE(server.nodes.contains("/r/t/.brisvane-Ab3xY9.part"));
    for (const char* kept :
         {"Zz0000.part", "Ab3xY.part", "Ab3xY9.part.txt", "Ab-xY9.part", "Qq1111.part", "Qq2222.part"}) {
        EXPECT_TRUE(server.nodes.contains(std::string("/r/t/.brisvane-") + kept)) << kept;
    }
    // Once for each folder that was there before: the folder that it made holds nothing of anyone's.
    Lines listed;
    for (const Asked& asked : server.log) {
        if (asked.type == PacketType::OpenDir) listed.push_back(asked.path);
    }
    EXPECT_EQ(listed, Lines{"/r/t"});
}

TEST_F(SftpTransfer, ASilentServerDoesNotHoldUpTheEndOfAnUpload) {
    // The time allowed for cleaning up is short, so that the test waits 10 ms and not the usual
    // limit.
    time_limits.cleanup = std::chrono::milliseconds(10);
    write_file(local / "a", "a");
    strike_at(2, Mishap::CancelAndStall);
    EXPECT_EQ(outcome_of(upload(local / "a", "/r/a")), CANCELLED);

    server.script = [&](const Asked& asked) {
        if (asked.type == PacketType::Write)
            return server.send_status(asked, StatusCode::Failure, "disk full");
        // After the failed write, the requests that tidy up get no answer either. The upload must
        // still report the first error and not the silence that followed.
        return (asked.type == PacketType::Close || asked.type == PacketType::Remove) && server.hold(asked);
    };
    EXPECT_EQ(outcome_of(upload(local / "a", "/r/b")), "/r/b: disk full");
}

TEST_F(SftpTransfer, LeavesAloneAFileThatAppearsMeanwhile) {
    add_file("a", "theirs");
    // The walk found no local "a", so the download was not set to replace one. The newcomer
    // appears while the data is still on its way.
    on(PacketType::Read, [&](const Asked&) {
        write_file(local / "a", "newcomer");
        return false;
    });
    const auto result = download("/r/a", local / "a");
    EXPECT_EQ(std::get<SftpError::LocalIo>(result.error().cause).kind, IoErrorKind::AlreadyExists);
    EXPECT_EQ(tree_of(local.path()), (Tree{{"a", "newcomer"}}));

    // The server denies having the file. The client then uses the plain rename, which fails on an
    // existing target and so protects it.
    on(PacketType::Lstat,
       [&](const Asked& asked) { return server.send_status(asked, StatusCode::NoSuchFile); });
    EXPECT_EQ(outcome_of(upload(local / "a", "/r/a")), "/r/a: Failure");
    EXPECT_EQ(server.nodes["/r/a"].content, "theirs");
}

TEST_F(SftpTransfer, ADownloadThatIsDroppedLeavesNothing) {
    add_file("a", "a");
    const Signal reading;
    on(PacketType::Read, [&](const Asked& asked) {
        // While data is arriving, the folder holds the staged file and not yet the target.
        EXPECT_TRUE(display_path(std::filesystem::directory_iterator(local.path())->path().filename())
                        .starts_with(".brisvane-"));
        // The file has one byte, so the read at offset 1 is the one that looks past its end. By
        // then both reads are waiting.
        if (asked.offset == 1) reading.raise();
        return server.hold(asked);
    });
    std::ignore = in_session([&](SftpHandle sftp) {
        // The task itself is dropped when `reading` is raised; `cancel` is never raised. The
        // staged file must therefore vanish without the usual end of a transfer.
        return run_cancellable(reading, download_tree(std::move(sftp), "/r/a", local / "a", options,
                                                      Watch<TransferStatus>(), cancel));
    });
    EXPECT_EQ(tree_of(local.path()), Tree{});
}

TEST_F(SftpTransfer, HostileNamesNeverLeaveTheTargetFolder) {
    // Separators, an absolute path, a device name, a byte that is not UTF-8, an empty name, and
    // names that differ in case or not at all. The first of those is kept and the later ones are
    // reported.
    for (const char* name : {"../x", "/abs", "a\\b", "con.txt", "f\xff", "", "Äpfel", "äPFEL", "Äpfel"}) {
        add_file(name, "data");
    }
    // If the client followed ".." or "../up", it would find "escape" there. ".." is passed over
    // without a report, "../up" is reported.
    server.add("/r", "..", {FOLDER, "", {"escape"}});
    server.add("/r", "../up", {FOLDER, "", {"escape"}});
    server.add("/r", "link", {ScriptedSftpServer::LINK_MODE});
    server.add("/r", "pipe", {ScriptedSftpServer::FIFO_MODE});

    const std::string separator = ": the name contains a path separator, a drive or a colon";
    const std::string clash = ": another name in the folder differs only in case";
    // Problems come in the order of the server's list. The backslash in "a\b" is doubled in the
    // text, and the literal doubles it once more.
    EXPECT_EQ(problems_of(download("/r", local / "in")),
              (Lines{"/r/../x" + separator, "/r//abs" + separator, "/r/a\\\\b" + separator,
                     "/r/con.txt: the name is a device name of Windows", "/r/f\\xff: the name is not UTF-8",
                     "/r/: the name is empty", "/r/äPFEL" + clash, "/r/Äpfel" + clash, "/r/../up" + separator,
                     "/r/link: a symbolic link (not followed)", "/r/pipe: not a regular file or directory"}));
    EXPECT_EQ(tree_of(local.path()), (Tree{{"in", "/"}, {"in/Äpfel", "data"}}));
}

TEST_F(SftpTransfer, FailsAtItsBoundsBeforeItCreatesAnything) {
    for (const char* name : {"a", "b", "c"}) {
        add_file(name, "");
        write_file(local / "from" / name, "");
    }
    // The same bounds must hold in both directions, so each result is a pair: download, then
    // upload.
    const auto both_ways = [&] {
        return Lines{outcome_of(download("/r", local / "to")), outcome_of(upload(local / "from", "/to"))};
    };
    // An empty name stands for the folder itself, which is where some of the bounds are reported.
    const auto both = [&](const std::string& name, const std::string& text) {
        const Path from = name.empty() ? local / "from" : local / "from" / name;
        return Lines{(name.empty() ? "/r" : "/r/" + name) + text, escape_local_path(from) + text};
    };
    // Each assignment replaces the whole set of options, so no bound carries over to the next
    // step.
    options = {.recursive = false};
    EXPECT_EQ(both_ways(), both("", " is a directory; copying it needs the recursive option"));
    options = {.max_entries_per_folder = 2};
    EXPECT_EQ(both_ways(), both("", " lists more than 2 entries"));
    // The folder counts as an item too: with "a" and "b" that makes 3, and "c" is the one too
    // many.
    options = {.max_plan_items = 3};
    EXPECT_EQ(both_ways(), both("c", " lists more than 3 entries"));
    EXPECT_FALSE(exists(local / "to") || server.nodes.contains("/to"));
    // The same tree exactly at both bounds, 3 entries and 4 items, goes through.
    options = {.max_entries_per_folder = 3, .max_plan_items = 4};
    EXPECT_EQ(both_ways(), (Lines{"ok", "ok"}));
}

TEST_F(SftpTransfer, BoundsDepthPathTextAndProblems) {
    std::string folder = "/r";
    // "/r" is level 1 and the loop adds levels 2 to 65. `folder` ends as the deepest path, the one
    // reported. Starting at "/r/d" leaves 64 levels, which are allowed.
    for (int depth = 2; depth <= 65; ++depth, folder += "/d") server.add(folder, "d", {FOLDER});
    EXPECT_EQ(outcome_of(download("/r", local / "a")), folder + ": directories are nested too deeply");
    EXPECT_EQ(outcome_of(download("/r/d", local / "a")), "ok");

    // "nul" is a device name of Windows, so each of the 1003 entries is a problem. The report
    // keeps 1000 and counts the other 3.
    server.nodes["/bad"] = {FOLDER, "", Lines(1003, "nul")};
    const TransferReport report = download("/bad", local / "b").value();
    EXPECT_EQ(report.problems.size(), 1000U);
    EXPECT_EQ(report.problems_not_kept, 3U);

    const std::string far = "/" + std::string(500'000, 'x');
    server.nodes[far] = {FOLDER};
    // 140 entries are far fewer than the 100,000 in the message. Each path is over 500,000 bytes
    // long, though, so together they hold some 70 million bytes, and it is this text that stops
    // the walk.
    for (int number = 0; number < 140; ++number) server.nodes[far].names.push_back(std::to_string(number));
    EXPECT_TRUE(outcome_of(download(far, local / "c")).ends_with("x… lists more than 100000 entries"));
}

TEST_F(SftpTransfer, AsksBeforeItReplaces) {
    using enum ReplaceAnswer;
    // Each case is the answers, the contents of "a", "b" and "c" afterwards, and the outcome. With
    // Replace and then Cancel, "a" stays replaced while "b" and "c" are untouched.
    const std::tuple<std::vector<ReplaceAnswer>, std::string, std::string> cases[] = {
        {{Replace, Skip, Replace}, "new old new ", "ok"},
        {{Skip, ReplaceAll}, "old new new ", "ok"},
        {{Replace, SkipAll}, "new old old ", "ok"},
        {{Replace, Cancel}, "new old old ", CANCELLED},
    };
    for (const auto& [answers, contents, outcome] : cases) {
        // `add_file` appends to the list, which would otherwise name each file once more in every
        // case.
        server.nodes["/r"].names.clear();
        for (const std::string name : {"a", "b", "c"}) {
            add_file(name, "new ");
            write_file(local / name, "old ");
        }
        answer_with(answers);
        EXPECT_EQ(outcome_of(download("/r", local.path())), outcome);
        EXPECT_EQ(read_file(local / "a") + read_file(local / "b") + read_file(local / "c"), contents);
        // After ReplaceAll, SkipAll or Cancel there is no further question.
        EXPECT_EQ(questions.size(), answers.size());
        EXPECT_EQ(questions.at(1), escape_local_path(local / "b"));
    }

    answer_with({Skip, Replace, Skip});
    EXPECT_EQ(problems_of(upload(local.path(), "/r")),
              (Lines{"/r/a: exists; not replaced", "/r/c: exists; not replaced"}));
    // The last case left "b" and "c" old locally, while the server has the new text in both.
    // Replacing "b" alone gives "old " there and leaves "new " in "c".
    EXPECT_EQ(server.nodes["/r/b"].content + server.nodes["/r/c"].content, "old new ");
    // Skipped files count among the 3 that are done, but their bytes leave the total: 4 of 4 and
    // not of 12.
    EXPECT_EQ(status, (TransferStatus{"", 3, 3, 4, 4, TransferPhase::Finished}));
    EXPECT_TRUE(std::ranges::any_of(server.log, [](const Asked& asked) { return asked.to == "/r/b"; }))
        << "a replaced file still takes the target's place whole";
    EXPECT_EQ(staged(), 0);

    options.replace.ask_replace = [this](std::string) -> Task<ReplaceAnswer> {
        EXPECT_EQ(staged(), 0);
        cancel.raise();
        // Nobody raises this signal, so the question stays open. The upload has to end by the
        // cancel without waiting for an answer.
        co_await Signal().raised();
        co_return Replace;
    };
    EXPECT_EQ(outcome_of(upload(local.path(), "/r")), CANCELLED);
    EXPECT_EQ(status.current_name, "/r/a");
    EXPECT_EQ(staged(), 0);
}

TEST_F(SftpTransfer, NeverPutsOneKindOfThingInThePlaceOfAnother) {
    add_file("file", "x");
    server.add("/r", "link", {ScriptedSftpServer::LINK_MODE});
    server.add("/r", "pipe", {ScriptedSftpServer::FIFO_MODE});
    const Path file = local / "file";
    write_file(file, "x");

    const std::string in_the_way = " is a directory and cannot be replaced by a file";
    // A single file aimed at an existing folder is refused. It is not put inside the folder.
    EXPECT_EQ(outcome_of(download("/r/file", local.path())), escape_local_path(local.path()) + in_the_way);
    EXPECT_EQ(outcome_of(download("/r", file)), escape_local_path(file) + " exists and is not a directory");
    EXPECT_EQ(outcome_of(upload(file, "/r")), "/r" + in_the_way);
    EXPECT_EQ(outcome_of(upload(local.path(), "/r/link")), "/r/link exists and is not a directory");
    // A link or pipe in the target's place is reported as a problem of that file, whereas a folder
    // there fails the transfer.
    EXPECT_EQ(problems_of(upload(file, "/r/link")), Lines{"/r/link: a symbolic link (not followed)"});
    EXPECT_EQ(problems_of(upload(file, "/r/pipe")), Lines{"/r/pipe: not a regular file or directory"});
    EXPECT_EQ(staged(), 0) << "the file that was to take the target's place is gone";
    // A missing parent folder is not created for a single file; the error names that parent.
    EXPECT_TRUE(outcome_of(download("/r/file", local / "no" / "a"))
                    .starts_with(escape_local_path(local / "no") + ": "));
    EXPECT_EQ(server.count(PacketType::Open), 0U);
}

TEST_F(SftpTransfer, ADownloadLeavesOutAFileThatSomethingElseReplacedAfterTheWalk) {
    const std::map<std::uint32_t, std::string> reasons = {
        {ScriptedSftpServer::LINK_MODE, "a symbolic link (not followed)"},
        {ScriptedSftpServer::FIFO_MODE, "not a regular file or directory"},
        {FOLDER, "now a directory, not a file"}};
    for (const auto& [mode, reason] : reasons) {
        // Adding "d" again gives it a new node with an empty list of names, so "a" is listed once
        // in each round.
        server.add("/r", "d", {FOLDER});
        server.add("/r/d", "a", {.content = "planned"});
        on(PacketType::Lstat, [&](const Asked& asked) {
            // The walk learnt from the folder's list that "a" is a regular file. This request
            // comes later, and its answer already shows the new kind.
            if (asked.path == "/r/d/a") server.nodes["/r/d/a"].mode = mode;
            return false;
        });
        EXPECT_EQ(problems_of(download("/r/d", local / "d")), Lines{"/r/d/a: " + reason});
        // The file is counted as done, and the 7 bytes of "planned" leave the total.
        EXPECT_EQ(status, (TransferStatus{"", 1, 1, 0, 0, TransferPhase::Finished}));
        EXPECT_EQ(server.count(PacketType::Open), 0U);
        EXPECT_EQ(tree_of(local.path()), (Tree{{"d", "/"}}));
        std::filesystem::remove_all(local / "d");
        server.nodes.erase("/r/d/a");
    }
}

TEST_F(SftpTransfer, UploadsEachFolderInNameOrderAndTheLastFolderFirst) {
    for (const char* name : {"b", "a", "C", "x/1", "y/2"}) write_file(local / name, "");
    ASSERT_EQ(outcome_of(upload(local.path(), "t")), "ok");
    Lines created;
    for (const Asked& asked : server.log) {
        // Folders are noted when they are made, files when they get their final name. An Open
        // would show the staged name instead.
        if (asked.type == PacketType::MakeDir) created.push_back(asked.path);
        if (asked.type == PacketType::Rename) created.push_back(asked.to);
    }
    // Capitals sort before small letters, so "C" precedes "a". Within "t" the files come first and
    // then the folders are made; of those, "y" is filled before "x".
    EXPECT_EQ(created, (Lines{"t", "t/C", "t/a", "t/b", "t/x", "t/y", "t/y/2", "t/x/1"}));
    // A file without content is complete once it is opened and renamed.
    EXPECT_EQ(server.count(PacketType::Write), 0U);
}

}  // namespace
}  // namespace brisvane::ssh::sftp

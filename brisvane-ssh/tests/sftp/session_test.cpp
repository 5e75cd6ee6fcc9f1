/*
 * Tests a single SFTP session below the level of transfers: greeting, request size, error texts,
 * attributes, listings and the handle limit. The helpers of the fixture each run one operation in
 * a fresh session, so a change to the server's limits or script takes effect at the next call.
 * Most tests take over one kind of request with `on` and compare the text of the outcome. Two
 * kinds of failure are kept apart: an error of one request, and a broken stream that ends the
 * session.
 */
#include "brisvane/base/wire.hpp"
#include "sftp/fixture.hpp"

namespace brisvane::ssh::sftp {
namespace {

using namespace std::chrono_literals;

const std::string ENDED = "the SFTP session has ended";
const std::string NOT_ALLOWED = "the server answered in a way SFTP does not allow: ";

class SftpSession : public ScriptedTest {
protected:
    SftpResult<std::uint32_t> request_size() {
        // The size is known at once, but `in_session` wants a task, hence the small coroutine.
        return in_session(
            [](SftpHandle sftp) -> Task<SftpResult<std::uint32_t>> { co_return sftp.request_size(); });
    }
    SftpResult<RemoteEntry> stat(const std::string& path) {
        return in_session([&](SftpHandle sftp) { return stat_remote(std::move(sftp), path); });
    }
    SftpResult<RemoteListing> list(std::uint64_t max_entries = 100, std::uint64_t max_name_bytes = 1000) {
        return in_session([&](SftpHandle sftp) {
            return list_remote_directory(std::move(sftp), "/r", max_entries, max_name_bytes);
        });
    }
};

TEST_F(SftpSession, SizesRequestsByTheLimitsOfTheServer) {
    // Without `limits` the server offers version 2 of the extension, and the client falls back on
    // 32768.
    EXPECT_EQ(request_size().value(), 32768U);
    EXPECT_EQ(server.count(PacketType::Extended), 0U) << "an unknown version of the extension is not used";

    // Each case is the read limit, the write limit and the resulting size. 0 sets no limit, 32768
    // is the ceiling, and the smaller of the two counts: 600 and 512 give 512.
    const std::array<std::uint32_t, 3> cases[] = {
        {0, 0, 32768}, {100000, 65536, 32768}, {1000, 0, 1000}, {600, 512, 512}};
    for (const auto& [read, write, size] : cases) {
        server.limits = {.read_length = read, .write_length = write};
        EXPECT_EQ(request_size().value(), size);
    }
    // 512 was accepted above, so 511 is the largest limit that is refused.
    server.limits = {.read_length = 511};
    EXPECT_EQ(outcome_of(request_size()), NOT_ALLOWED + "the server allows requests of only 511 bytes");
}

TEST_F(SftpSession, FailsOnABadGreeting) {
    // Each call of `on` replaces the script before it, so later parts of this test get a normal
    // greeting again where they need one.
    on(PacketType::Init, [&](const Asked&) { return server.send(PacketType::Version, 4); });
    EXPECT_EQ(outcome_of(request_size()), NOT_ALLOWED + "version 4 instead of 3");
    on(PacketType::Init,
       [&](const Asked& asked) { return server.send_status(asked, StatusCode::Failure, "no"); });
    // A status is reported after the path it concerns. The greeting has none, which leaves the
    // bare colon.
    EXPECT_EQ(outcome_of(request_size()), ": no");
    // A command in the server's place, which prints something or nothing.
    on(PacketType::Init, [&](const Asked&) { return server.send_raw(bytes_of("Welcome to the machine\n")); });
    EXPECT_EQ(outcome_of(request_size()), "the server does not offer SFTP");
    on(PacketType::Init, [&](const Asked&) { return server.cut(); });
    EXPECT_EQ(outcome_of(request_size()), "the server does not offer SFTP");

    // Setting `limits`, even to zeros, makes the server offer version 1, so the client asks. The
    // 31-byte reply is one byte short of four 64-bit numbers.
    server.limits.emplace();
    on(PacketType::Extended,
       [&](const Asked& asked) { return server.send(PacketType::ExtendedReply, asked.id, Bytes(31)); });
    EXPECT_EQ(outcome_of(request_size()), ENDED);
}

TEST_F(SftpSession, TurnsEveryBadReplyIntoAnError) {
    // The cases go from mild to fatal. A status is an error of the request: its message is used
    // when printable, with line breaks made spaces, and otherwise the code's usual text. A reply
    // of the wrong type under the right id is reported as not allowed. An id nobody asked with, a
    // body that stops early, a count of 0xFFFFFFFF, a length of 0x100001 or of 0, and a closed
    // stream each end the session.
    const std::pair<std::function<bool(const Asked&)>, std::string> cases[] = {
        {[&](auto& asked) { return server.send_status(asked, StatusCode::NoSuchFile, "\x1b"); },
         "a\\u{a}: No such file"},
        {[&](auto& asked) { return server.send_status(asked, StatusCode{99}, "two\nlines"); },
         "a\\u{a}: two lines"},
        {[&](auto& asked) { return server.send(PacketType::Status, asked.id, Bytes{0, 0, 0, 3}); },
         "a\\u{a}: Permission denied"},
        {[&](auto& asked) { return server.send_data(asked, "x"); }, NOT_ALLOWED + "an unexpected reply"},
        {[&](auto& asked) { return server.send(PacketType{77}, asked.id); },
         NOT_ALLOWED + "an unexpected reply"},
        {[&](auto& asked) { return server.send(PacketType::Attrs, asked.id + 1000, Bytes(4)); }, ENDED},
        {[&](auto& asked) { return server.send(PacketType::Attrs, asked.id, Bytes{0, 0, 0, 1}); }, ENDED},
        {[&](auto& asked) { return server.send(PacketType::Name, asked.id, Bytes(4, 0xff)); }, ENDED},
        {[&](auto&) { return server.send(PacketType::Version, 3); }, ENDED},
        {[&](auto&) { return server.send_raw(Bytes{0, 0x10, 0, 1}); }, ENDED},
        {[&](auto&) { return server.send_raw(Bytes(4)); }, ENDED},
        {[&](auto&) { return server.cut(); }, ENDED},
    };
    for (const auto& [script, text] : cases) {
        on(PacketType::Lstat, script);
        EXPECT_EQ(outcome_of(stat("a\n")), text);
    }
}

TEST_F(SftpSession, GivesUpOnSilenceAndClosesAHandleThatComesLater) {
    time_limits.request = 200ms;
    // The reply to OpenDir is put aside, so the listing runs into the 200 ms limit.
    on(PacketType::OpenDir, [&](const Asked& asked) { return server.hold(asked); });
    EXPECT_EQ(outcome_of(list()), "the server did not answer in time");
    // A handle granted after the client gave up would stay open on the server, so each OpenDir
    // needs its Close nonetheless.
    EXPECT_EQ(server.count(PacketType::Close), server.count(PacketType::OpenDir));
}

TEST_F(SftpSession, ReadsAttributes) {
    Bytes body;
    // The flags announce all four usual groups and extended pairs. The 64-bit zero fills user and
    // group, 0124755 is a link with mode 04755, and the times are 1 and 2. The entry takes the
    // second, the last change.
    ByteWriter(body).u32(0x8000'000F).u64(1ULL << 40).u64(0).u32(0124755).u32(1).u32(2);
    // One extended pair, which has to be read over without harm to the rest.
    ByteWriter(body).u32(1).string("name").string("value");
    on(PacketType::Lstat, [&](const Asked& asked) { return server.send(PacketType::Attrs, asked.id, body); });
    EXPECT_EQ(stat("/home/user/").value(), (RemoteEntry{"user", RemoteKind::Link, 1ULL << 40, 04755, 2}));
    // The script holds `body` by reference and so sends the new value: flags of zero, with no
    // attributes. The path "/" leaves an empty name too.
    body = Bytes(4);
    EXPECT_EQ(stat("/").value(), RemoteEntry{});
}

TEST_F(SftpSession, WantsOneRealPath) {
    on(PacketType::RealPath, [&](const Asked& asked) { return server.send_names(asked, {"/a", "/b"}); });
    EXPECT_EQ(
        outcome_of(in_session([](SftpHandle sftp) { return sftp_realpath_step(std::move(sftp), "."); })),
        NOT_ALLOWED + "realpath gave not one name");
}

TEST_F(SftpSession, ListsUpToItsLimits) {
    server.nodes["/r"].names = {".", "..", "aa", "bb", "cc"};
    // Each case is the most entries, the most name bytes, the entries kept and whether the list
    // was cut. "." and ".." are no entries, but their bytes count: 1 + 2 + 2 + 2 + 2 = 9 fits,
    // while a limit of 8 drops "cc".
    const std::array<std::size_t, 4> cases[] = {{3, 9, 3, false}, {2, 9, 2, true}, {3, 8, 2, true}};
    for (const auto& [max_entries, max_name_bytes, kept, truncated] : cases) {
        const RemoteListing listing = list(max_entries, max_name_bytes).value();
        EXPECT_EQ(listing.entries.size(), kept);
        EXPECT_EQ(listing.truncated, truncated != 0);
    }
}

TEST_F(SftpSession, EndsAnEndlessListing) {
    // The server never sends the end of the list. Empty replies and "." add no entries, so a limit
    // on entries alone would let the client ask for ever.
    for (const Lines& names : {Lines{}, Lines{"."}, Lines{""}, Lines{"a", "b"}}) {
        on(PacketType::ReadDir, [&](const Asked& asked) { return server.send_names(asked, names); });
        EXPECT_TRUE(list().value().truncated);
        EXPECT_LE(server.count(PacketType::ReadDir), 103U);
    }
}

TEST_F(SftpSession, KeepsWithinTheHandleLimit) {
    // With one handle allowed, the second of two listings at once is refused instead of opening
    // another.
    server.limits = {.open_handles = 1};
    const auto last = in_session([](SftpHandle sftp) -> Task<SftpResult<RemoteListing>> {
        auto [first, second] =
            co_await join_all(list_remote_directory(sftp, "/r"), list_remote_directory(sftp, "/r"));
        EXPECT_EQ(outcome_of(first), "ok");
        EXPECT_EQ(outcome_of(second), NOT_ALLOWED + "Handle limit reached");
        // An open that fails must give its place back, as must the finished listing before it.
        // Otherwise the last listing would be refused.
        const auto missing = co_await list_remote_directory(sftp, "/missing");
        EXPECT_EQ(outcome_of(missing), "/missing: No such file");
        co_return co_await list_remote_directory(sftp, "/r");
    });
    EXPECT_EQ(outcome_of(last), "ok");
}

}  // namespace
}  // namespace brisvane::ssh::sftp

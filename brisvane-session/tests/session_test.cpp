/*
 * Runs whole sessions against test servers, some with a real shell and some scripted to refuse,
 * stall or drop the connection. Each test opens a `Tab`, sends commands through its handle and
 * then checks the events, the screen, the transfer list or the server's log. The session works
 * concurrently with the test, so a check first waits for an event or a condition that proves the
 * step was reached. Questions such as a host key or password prompt hold a session up until they
 * are answered, which makes the order of the calls matter.
 */
#include <fmt/format.h>

#include "brisvane/base/encoding.hpp"
#include "brisvane/record/recording.hpp"
#include "brisvane/ssh/testing/test_client.hpp"
#include "brisvane/testing/host.hpp"
#include "tab.hpp"

namespace brisvane::session {
namespace {

using ssh::ScriptedServer;
using ssh::TestClient;

// Copies the client's settings, so any change to them has to come before this call.
SshConnector connector(const TestClient& client) {
    return {client.config, client.known_hosts};
}

// The server writes its log while the test runs, so the text is waited for, not just looked up
// once.
bool hears(const ScriptedServer& server, std::string_view text) {
    return testing::wait_until([&] { return server.log().contains(text); });
}

TEST(Session, AsksItsQuestionsThenRunsAShellToItsEnd) {
    const testing::SshServer server;
    TestClient client(server);
    // With no known host the session must ask about the key, and with no key files it must ask for
    // a password.
    client.known_hosts.others.clear();
    client.config.key_files.clear();
    Tab tab({connector(client)});

    auto host_key = tab.question<HostKeyPrompt>();
    // Input typed before there is a shell is dropped, while the resize is remembered: the shell
    // later reports 30 rows and 100 columns, and "lost" does not appear.
    tab.type("lost\r");
    tab.handle.send(command::Resize{{100, 30}});
    tab.handle.send(command::ListRemoteFolder{"/"});
    EXPECT_EQ(describe(tab.next<event::RemoteListing>().result.error()), "not connected yet");
    host_key.reply.send(true);
    tab.question<PasswordPrompt>().reply.send(Secret(server.password()));
    EXPECT_EQ(tab.next<event::Connected>().details->key_exchange, "mlkem768x25519-sha256");

    // The shell puts its own `$TERM` into the window title, so the title event shows which
    // terminal type was requested.
    tab.type("stty size; printf '\\033]2;%s\\007' $TERM\r");
    EXPECT_TRUE(tab.shows("30 100"));
    EXPECT_EQ(tab.next<event::Title>().text, "xterm-256color");
    EXPECT_FALSE(screen_text(*tab.handle.terminal).contains("lost"));
    // A small real PNG, sent through the shell as an inline image, has to arrive as a picture on
    // the screen.
    const std::string png = testing::output_on_host({"convert", "-size", "16x16", "xc:red", "png:-"});
    tab.type(fmt::format("printf '\\033]1337;File=inline=1:{}\\007'\r", base64_encode(bytes_of(png))));
    EXPECT_TRUE(tab.wait_until([&] { return !tab.handle.terminal->lock()->copy_screen().images.empty(); }));
    // This time the resize reaches a running shell, which must then report 20 rows and 90 columns.
    // The script also asks for the cursor position. The reply ends in `R`, where `read` stops, and
    // even the shortest one leaves five characters (escape, bracket, row, semicolon, column), so
    // the comparison with 4 prints 1.
    tab.handle.send(command::Resize{{90, 20}});
    // Echo goes off before the question, since the answer may arrive before `read` starts.
    tab.type(
        "stty -echo; stty size; printf '\\033[6n'; read -rd R; echo answered $((${#REPLY} > 4)); exit 3\r");
    EXPECT_EQ(tab.end<SessionEnd::ShellClosed>().exit_status, 3U);
    EXPECT_TRUE(tab.shows("20 90\nanswered 1"));
}

TEST(Session, ShowsAFloodWholeAndInOrderBeforeTheAnswerAndTheEndThatFollowIt) {
    const testing::SshServer server;
    const TestClient client(server);
    Tab tab({connector(client)});
    tab.next<event::Connected>();
    // Far more than the terminal may fall behind by. The query is answered only once the terminal has taken
    // in all before it, and the tab hears of the end only once the screen shows what came before it.
    tab.type("stty -echo; seq 200000; printf '\\033[6n'; read -rd R; echo answered; exit 3\r");
    EXPECT_EQ(tab.end<SessionEnd::ShellClosed>().exit_status, 3U);
    std::string expected;
    // Only the last 20 numbers, 199981 to 200000, are compared, because the screen has room for 24
    // rows. Their order and the "answered" right after them show that nothing was lost or
    // overtaken at the end.
    for (int line = 199'981; line <= 200'000; ++line) expected += fmt::format("{}\n", line);
    EXPECT_TRUE(screen_text(*tab.handle.terminal).contains(expected + "answered\n"))
        << screen_text(*tab.handle.terminal);
}

TEST(Session, TheTabEndsOnTheTitleSetLastAfterAFloodOfTitlesAndBells) {
    const testing::SshServer server;
    const TestClient client(server);
    Tab tab({connector(client)});
    tab.next<event::Connected>();
    // Searches the unread events from the newest back, so a later "busy" title would hide the
    // expected one. Gives an empty string if no title has come yet.
    const auto last_title = [&] {
        const auto is_title = [](const SessionEvent& news) {
            return std::holds_alternative<event::Title>(news);
        };
        const auto title = std::ranges::find_if(tab.unread.rbegin(), tab.unread.rend(), is_title);
        return title == tab.unread.rend() ? std::string() : std::get<event::Title>(*title).text;
    };
    // Far more titles and bells than the events that may wait, while the window takes none of them, as
    // between two frames: thousands in one write, then hundreds in writes of their own.
    const std::pair<std::string_view, std::string_view> floods[] = {
        {"stty -echo; s=; for i in $(seq 3000); do s+=$'\\e]2;busy '$i$'\\a\\a'; done; printf %s \"$s\"; "
         "printf '\\033]2;done 1\\007'; echo fin''ished 1\r",
         "done 1"},
        {"for i in $(seq 400); do printf '\\033]2;busy %d\\007' $i; sleep 0.001; done; "
         "printf '\\033]2;done 2\\007'; echo fin''ished 2\r",
         "done 2"},
    };
    for (const auto& [command, title] : floods) {
        tab.type(command);
        const std::string marker = fmt::format("finished {}", title.back());
        // Looks at the screen alone and leaves the events waiting, which is what puts pressure on
        // the event queue. Only the next line lets the tab take them.
        ASSERT_TRUE(testing::wait_until([&] { return screen_text(*tab.handle.terminal).contains(marker); }));
        EXPECT_TRUE(tab.wait_until([&] { return last_title() == title; })) << last_title();
    }
}

TEST(Session, TellsARealCloseFromALostConnectionAndLosesNoOutput) {
    const ScriptedServer server;
    const TestClient client(server);
    // The second argument serves only to name the expected reason, which the template then passes
    // to `end`. The "bye" is looked up after the end was reported, so output that came before it
    // must already be on the screen.
    const auto ended_by = [&]<class Reason>(std::string_view line, Reason) {
        Tab tab({connector(client)});
        tab.next<event::Connected>();
        tab.type(line);
        const auto reason = tab.end<Reason>();
        EXPECT_TRUE(screen_text(*tab.handle.terminal).contains("bye"));
        return reason;
    };
    // A shell killed by a signal still counts as a closed shell and names the signal. A dropped
    // line is a lost connection, and a server that says goodbye is quoted with its own words.
    EXPECT_EQ(ended_by("signal KILL\r", SessionEnd::ShellClosed()).exit_signal, "KILL");
    EXPECT_TRUE(
        describe(ended_by("drop\r", SessionEnd::ConnectionEnded()).reason).starts_with("connection lost: "));
    EXPECT_EQ(describe(ended_by("goodbye now\r", SessionEnd::ConnectionEnded()).reason),
              "closed by the server: now");
}

// Leaves a session at three points where it is waiting for someone else: by Disconnect during a
// question, by closing the tab during a question, and by Disconnect while the server withholds its
// answer.
TEST(Session, CanBeLeftWhileAQuestionOrTheServerKeepsItWaiting) {
    const ScriptedServer asking({.banner = "notice", .password = "secret"});
    const TestClient client(asking);
    Tab disconnected({connector(client)});
    const auto question = disconnected.question<PasswordPrompt>();
    EXPECT_EQ(disconnected.next<event::Banner>().text, "notice");
    disconnected.handle.send(command::Disconnect{});
    disconnected.end<SessionEnd::UserDisconnected>();
    // The session gives up its end of the question, so whoever shows the prompt can tell that an
    // answer is no longer wanted.
    EXPECT_TRUE(question.reply.is_closed());

    Tab closed({connector(client)});
    // Held until after the close, so the session cannot end merely because the question was
    // dropped.
    const auto unanswered = closed.question<PasswordPrompt>();
    closed.close();

    const ScriptedServer silent({.unanswered_request = "shell"});
    const TestClient waiting_client(silent);
    Tab waiting({connector(waiting_client)});
    // Makes sure that the session has sent its shell request and is stuck on it before it is told
    // to leave.
    ASSERT_TRUE(hears(silent, "shell"));
    waiting.handle.send(command::Disconnect{});
    waiting.end<SessionEnd::UserDisconnected>();
    EXPECT_TRUE(hears(silent, "end: closed by"));
}

TEST(Session, ARefusedTerminalEndsItUnconnected) {
    const ScriptedServer server({.refused_request = "pty-req"});
    const TestClient client(server);
    Tab tab({connector(client)});
    EXPECT_EQ(describe(tab.end<ssh::SshError>()), "the server refused the pty-req request");
    // No event may be left over, and in particular no `Connected`: a session without a terminal
    // does not count as connected.
    EXPECT_TRUE(tab.unread.empty());
}

TEST(Session, OnlyTheLatestPasteOfLinesCanBeConfirmed) {
    const ScriptedServer server;
    const TestClient client(server);
    Tab tab({connector(client)});
    tab.next<event::Connected>();
    tab.handle.send(command::Paste{"old\n"});
    // Text with line breaks needs a confirmation, and it is cleaned first: the escape character
    // goes and CR LF becomes a single line feed, giving "new\nlines".
    tab.handle.send(command::Paste{"new\x1B\r\nlines"});
    const auto old = tab.next<event::ConfirmPaste>();
    const auto latest = tab.next<event::ConfirmPaste>();
    EXPECT_EQ(latest.text, "new\nlines");
    // The newer paste has taken the place of the older, so this answer has no effect. The same
    // goes for the second answer to the newer one, which is already settled.
    tab.handle.send(command::PasteAnswer{old.paste_id, true});
    tab.handle.send(command::PasteAnswer{latest.paste_id, true});
    tab.handle.send(command::PasteAnswer{latest.paste_id, true});
    // One line without a break is sent without asking. Once it shows, the earlier answers have
    // been dealt with, so "old" would be visible by now if it had been sent.
    tab.handle.send(command::Paste{" at once"});
    EXPECT_TRUE(tab.shows("lines at once"));
    EXPECT_FALSE(screen_text(*tab.handle.terminal).contains("old"));
}

TEST(Session, LogsAndRecordsUntilItsTabIsClosed) {
    const ScriptedServer server({.early_output = "\x1B[1mearly\x1B[m\r\n"});
    const TestClient client(server);
    const testing::TempDir logs;
    Tab tab({.connector = connector(client),
             .profile = "a/b",
             .log_on_connect = LogRequest{{logs.path(), "{nonsense}"}},
             .record_on_connect = RecordingRequest{logs.path(), "{profile}.ttyrec"}});
    EXPECT_EQ(tab.next<event::LogStartFailed>().kind, LogKind::TextLog);
    EXPECT_EQ(tab.next<event::LogStarted>().path, logs / "a_b.ttyrec");
    EXPECT_TRUE(tab.shows("early\n$"));

    tab.handle.send(command::StartLog{{{logs.path(), "text.log"}}});
    // A log is already running, so this second request is ignored and its file is not created.
    tab.handle.send(command::StartLog{{{logs.path(), "ignored.log"}}});
    // A terminal cannot be this small: the size is raised to 2 columns and 1 row, as both the
    // recording and the server's log show further down.
    tab.handle.send(command::Resize{{1, 0}});
    tab.handle.send(command::Resize{{100, 30}});
    tab.type("\x1B[31m日本");
    EXPECT_TRUE(tab.shows("日本"));
    tab.handle.send(command::StopLog{});
    EXPECT_FALSE(tab.next<event::LogStopped>().error);
    // Read only after `LogStopped`, when the file is complete. The text log leaves out the colour
    // sequence that was echoed before the characters.
    EXPECT_EQ(testing::read_file(logs / "text.log"), "日本");
    EXPECT_FALSE(std::filesystem::exists(logs / "ignored.log"));

    // The recording has no stop command here; closing the tab finishes it, so the file is loaded
    // afterwards.
    tab.close();
    // Unlike the text log, the recording keeps the raw output and notes each size as a sequence
    // with rows before columns: the first 24 by 80, then both resizes, in their place among the
    // output.
    EXPECT_EQ(chars_of(record::load_ttyrec(logs / "a_b.ttyrec").value().data),
              "\x1B[8;24;80t\x1B[1mearly\x1B[m\r\n$ \x1B[8;1;2t\x1B[8;30;100t\x1B[31m日本");
    EXPECT_TRUE(hears(server, "window-change 2x1"));
}

TEST(Session, ShowsTheBannerAboveTheShellsFirstOutputAndLeavesItOutOfLogs) {
    // The banner tries to clear the screen, set the title and start a sequence with U+009B, the
    // one-character form of escape and bracket. It also ends without a line break.
    const ScriptedServer server(
        {.banner = "Staff\x1B[2J only\r\n\x1B]2;x\x07\u00e6\u009b1m\nno end", .early_output = "early\r\n"});
    const TestClient client(server);
    const testing::TempDir logs;
    Tab tab({.connector = connector(client),
             .log_on_connect = LogRequest{{logs.path(), "text.log"}, LogMode::Raw},
             .record_on_connect = RecordingRequest{logs.path(), "session.ttyrec"}});
    // The control characters are removed but the printable rest stays, so "[2J" shows as plain
    // text and does not clear the screen.
    EXPECT_EQ(tab.next<event::Banner>().text, "Staff[2J only\n]2;x\u00e61m\nno end");
    // Each line starts at the left, and the shell's output on a line of its own.
    EXPECT_TRUE(tab.shows("Staff[2J only\n]2;x\u00e61m\nno end\nearly\n$"));
    tab.close();
    // Neither the raw log nor the recording contains the banner, only what the shell sent.
    EXPECT_EQ(testing::read_file(logs / "text.log"), "early\r\n$ ");
    EXPECT_EQ(chars_of(record::load_ttyrec(logs / "session.ttyrec").value().data),
              "\x1B[8;24;80tearly\r\n$ ");
}

TEST(Session, ALargeEchoedPasteCannotDeadlockAnyTransport) {
    const testing::SshServer gateway;
    const testing::TelnetServer telnet;
    const TestClient client(gateway);
    // The same paste goes over SSH, over plain Telnet and over Telnet through an SSH gateway, as
    // each has its own path for unsent input.
    const std::pair<SessionConnector, TransportKind> ways[] = {
        {connector(client), TransportKind::Ssh},
        {TelnetConnector{testing::LOOPBACK, telnet.port()}, TransportKind::Telnet},
        {TelnetConnector{testing::LOOPBACK, telnet.port(), connector(client)}, TransportKind::TelnetViaSsh},
    };
    for (const auto& [way, kind] : ways) {
        SCOPED_TRACE(fmt::format("transport {}", static_cast<int>(kind)));
        Tab tab({way});
        // Only the direct Telnet connection asks for consent to go unencrypted. It is also the
        // only one without SSH details in its `Connected` event.
        if (kind == TransportKind::Telnet) tab.question<UnencryptedPrompt>().reply.send(true);
        const auto connected = tab.next<event::Connected>();
        EXPECT_EQ(connected.transport, kind);
        EXPECT_EQ(connected.details.has_value(), kind != TransportKind::Telnet);
        ASSERT_TRUE(tab.shows("$"));

        // The server echoes the paste while the rest of it is still on its way. The system may show some
        // of the echo after what the shell prints next, so the shell reports in the title, and stays until
        // then, as telnetd drops what it has not yet sent when its shell exits.
        tab.handle.send(command::Resize{{100, 30}});
        // `-icanon` is needed because a terminal in line mode limits the length of a line, and the
        // paste is one huge line. `head` exits with 0 after exactly as many bytes as are pasted
        // below, and the title reports that status.
        tab.type("stty -icanon; stty size; head -c 3000000 >/dev/null; printf '\\033]2;read %s\\007' $?\r");
        // The size is printed after `stty -icanon` has run, so seeing it means that the paste
        // cannot arrive in line mode.
        ASSERT_TRUE(tab.shows("30 100"));
        // The length must match the count given to `head`, or it would go on waiting. Without a
        // line break the paste needs no confirmation.
        tab.handle.send(command::Paste{std::string(3'000'000, 'x')});
        EXPECT_EQ(tab.next<event::Title>().text, "read 0");
        EXPECT_TRUE(tab.shows("xxx"));
        tab.type("exit\r");
        tab.end<SessionEnd::ShellClosed>();
    }
}

TEST(Session, TelnetNeedsConsentAndReportsALostGateway) {
    const testing::TelnetServer telnet;
    Tab declined({TelnetConnector{testing::LOOPBACK, telnet.port()}});
    auto consent = declined.question<UnencryptedPrompt>();
    // A Telnet session has no files to offer, not even while it waits for the answer.
    declined.handle.send(command::StartTransfer{Download{"/etc/hosts", "."}});
    declined.handle.send(command::ListRemoteFolder{});
    EXPECT_FALSE(declined.next<event::RemoteListing>().result);
    // The listing was requested after the transfer, so by the time its answer is here the transfer
    // request has been handled and has left no entry.
    EXPECT_TRUE(declined.handle.transfers->copy().empty());
    consent.reply.send(false);
    declined.end<SessionEnd::UnencryptedDeclined>();

    testing::SshServer gateway;
    const TestClient client(gateway);
    Tab tab({.connector = TelnetConnector{testing::LOOPBACK, telnet.port(), connector(client)},
             .forwards = {{ssh::ForwardKind::Dynamic}}});
    ASSERT_TRUE(tab.shows("$"));
    // The shell is up, yet the forward is listed and still in its first state.
    EXPECT_EQ(tab.handle.forwards->copy().at(0).state(), ssh::ForwardState::Starting);
    // Killing the gateway takes the Telnet stream with it, and the tab must hear of a lost
    // connection, not of a closed shell.
    gateway.kill();
    EXPECT_TRUE(describe(tab.end<SessionEnd::ConnectionEnded>().reason).starts_with("connection lost: "));
}

TEST(Session, AnUploadThatItsEndCutsShortLeavesNothingOnTheServer) {
    const testing::SshServer server;
    const TestClient client(server);
    const testing::TempDir local;
    testing::write_file(local / "huge", "");
    // Zeros that take no room on the disk, more than any test sends.
    std::filesystem::resize_file(local / "huge", std::uintmax_t{1} << 32);
    const Path home = path_from_utf8(server.remote_home());
    // Counts the temporary files that an upload writes in the remote home, judged by their name
    // and a size limit.
    const auto staged = [&](std::uintmax_t larger_than) {
        return testing::count_files(home, ".brisvane-", ".part", larger_than);
    };
    for (const bool disconnected : {true, false}) {
        SCOPED_TRACE(disconnected ? "Disconnect" : "the tab closed");
        Tab tab({connector(client)});
        tab.next<event::Connected>();
        tab.handle.send(command::StartTransfer{Upload{local / "huge", server.remote_home()}});
        // Waits for more than 1 MiB (1 << 20 bytes) to be on the server, so the upload is cut
        // short in the middle and not before it began.
        ASSERT_TRUE(tab.wait_until([&] { return staged(1 << 20) > 0; }));
        if (disconnected) {
            tab.handle.send(command::Disconnect{});
            tab.end<SessionEnd::UserDisconnected>();
        } else {
            tab.close();
        }
        // Checked without waiting: the clean-up has to be done by the time the end is reported or
        // `close` returns. Neither the partial file nor one under the final name may remain.
        EXPECT_EQ(staged(0), 0);
        EXPECT_FALSE(std::filesystem::exists(home / "huge"));
    }
}

// Gives its tests a connected session whose shell prints without pause, so forwards and transfers
// must make headway beside a steady flood of output. The server and client are declared before the
// tab and so outlive it.
class BusySession : public ::testing::Test {
protected:
    void SetUp() override {
        tab.next<event::Connected>();
        tab.type("while :; do seq 2000; sleep 0.01; done\r");
    }

    template <class State>
    bool reaches(std::size_t index) {
        // `index` is the place in the list, not the id: while nothing has been cleared, index 2
        // holds id 3. The size is tested first because the entry may not have been added yet.
        return tab.wait_until([&] {
            const auto list = tab.handle.transfers->copy();
            return index < list.size() && std::holds_alternative<State>(list[index].state);
        });
    }

    testing::SshServer server;
    TestClient client{server};
    testing::TempDir local;
    Tab tab{{.connector = connector(client), .forwards = {{ssh::ForwardKind::Dynamic}}}};
};

TEST_F(BusySession, ForwardsAreStartedListedAndRemoved) {
    const auto states = [&](std::vector<std::pair<std::uint64_t, ssh::ForwardState>> expected) {
        return tab.wait_until([&] {
            return std::ranges::equal(tab.handle.forwards->copy(), expected, {},
                                      [](const auto& entry) { return std::pair(entry.id, entry.state()); });
        });
    };
    using enum ssh::ForwardState;
    // This forward is expected to fail, and the event names it. It still stays in the list as
    // number 2, after the one that the session started with.
    tab.handle.send(command::AddForward{{ssh::ForwardKind::Dynamic, "*"}});
    tab.handle.send(command::AddForward{{ssh::ForwardKind::Remote, "localhost", 0, "db", 1}});
    EXPECT_EQ(describe(tab.next<event::ForwardFailed>().spec), "D *:0");
    EXPECT_TRUE(states({{1, Active}, {2, Failed}, {3, Active}}));
    // Removes a failed forward and an active one; 9 does not exist and must be ignored. Only the
    // first forward is left.
    for (const std::uint64_t id : {2, 3, 9}) tab.handle.send(command::RemoveForward{id});
    EXPECT_TRUE(states({{1, Active}}));
}

TEST_F(BusySession, TransfersRunInOrderAskAndEndWithTheSession) {
    testing::write_file(local / "a", "new");
    const command::StartTransfer upload{Upload{local / "a", server.remote_home()}};
    // Ids 1 to 3 upload the same file, 4 downloads the root folder and 5 fetches the uploaded file
    // back. The first upload creates the remote file, so the second is the first that has to ask.
    for (int count = 0; count < 3; ++count) tab.handle.send(upload);
    tab.handle.send(command::StartTransfer{Download{"/", local.path()}});
    tab.handle.send(command::StartTransfer{Download{server.remote_home() + "/a", local.path()}});

    EXPECT_EQ(tab.next<event::OverwriteQuestion>().transfer_id, 2U);
    // The first upload is finished by now, with the three bytes of "new".
    EXPECT_EQ(tab.handle.transfers->copy().at(0).status.bytes_done, 3U);
    // Number 3 is still waiting behind the open question and is cancelled without having run.
    tab.handle.send(command::CancelTransfer{3});
    EXPECT_TRUE(reaches<TransferEntry::Cancelled>(2));
    // A listing does not queue behind the transfers, so it is answered while number 2 is still
    // asking. It shows one "a", although two more uploads of it were requested.
    tab.handle.send(command::ListRemoteFolder{});
    const ssh::RemoteListing listing = tab.next<event::RemoteListing>().result.value();
    EXPECT_EQ(std::ranges::count(listing.entries, "a", &ssh::RemoteEntry::name), 1);
    // Cancels the job that is waiting for its answer, which lets the queue move on. Number 4 then
    // fails without stopping the one behind it.
    tab.handle.send(command::CancelTransfer{2});
    EXPECT_TRUE(reaches<TransferEntry::Cancelled>(1));
    EXPECT_TRUE(reaches<TransferFailure>(3));

    EXPECT_EQ(tab.next<event::OverwriteQuestion>().transfer_id, 5U);
    // Changes the local file while the question is open, so that finding "new" afterwards proves
    // that the download replaced it.
    testing::write_file(local / "a", "old");
    tab.handle.send(command::AnswerOverwrite{5, ssh::ReplaceAnswer::Replace});
    EXPECT_TRUE(reaches<TransferEntry::Done>(4));
    EXPECT_EQ(testing::read_file(local / "a"), "new");

    // All five transfers have finished, so the list is emptied and the two uploads below are its
    // only entries.
    tab.handle.send(command::ClearFinishedTransfers{});
    for (int count = 0; count < 2; ++count) tab.handle.send(upload);
    tab.next<event::OverwriteQuestion>();
    tab.handle.send(command::Disconnect{});
    // One upload is waiting for an answer and the other for its turn. Both must be reported as
    // failed because the connection ended, even though shutting down cancels the running one.
    tab.end<SessionEnd::UserDisconnected>();
    const auto left = tab.handle.transfers->copy();
    EXPECT_EQ(left.size(), 2U);
    for (const auto& entry : left)
        EXPECT_EQ(describe(std::get<TransferFailure>(entry.state)), "the connection ended");
}

}  // namespace
}  // namespace brisvane::session

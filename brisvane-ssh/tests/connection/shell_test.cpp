/*
 * Opens shells on scripted and real servers and checks the output, the reported end and the
 * errors. Most scripted cases go through run_against(), which opens a shell, sends the input, lets
 * the connection end and only then collects the output. Its scripts or inputs must therefore bring
 * the connection to an end. The other tests hold a ShellChannel themselves, because they act while
 * the shell is running.
 */
#include "brisvane/ssh/testing/scripted_peer.hpp"
#include "connection/support.hpp"

namespace brisvane::ssh {
namespace {

using enum MessageType;

/// What `open_shell_channel` and then the shell give, from a server that has said all it will say.
ShellRun run_against(ServerScript script, std::string input = "") {
    const ScriptedServer server(std::move(script));
    TestClient client(server);
    return run_async([&]() -> Task<ShellRun> {
        const SshConnection connection = co_await client.connect();
        auto shell = co_await open_shell_channel(connection, "xterm", 80, 24);
        // A failed opening becomes a run without output, so callers compare refusals and ordinary
        // ends through the same field.
        if (!shell) co_return ShellRun{"", describe(shell.error())};
        shell->send(bytes_of(input));
        // Reading starts after the connection is gone, so output that was received but not yet
        // read has to survive its end.
        co_await connection.ended();
        co_return co_await read_to_end(*shell);
    });
}

TEST(Shell, RunsOnAPseudoTerminalOfOpenSshAndDropbear) {
    for (const SshSoftware software : {SshSoftware::OpenSsh, SshSoftware::Dropbear}) {
        const SshServer server({.software = software});
        TestClient client(server);
        run_async([&]() -> Task<> {
            ShellChannel shell = co_await open_shell(co_await client.connect());
            // The terminal echoes the typed command, so the marker must differ from it: "iutf82"
            // appears only once the shell has worked out $((1+1)). The dot in the grep pattern
            // catches a leading minus, so a disabled flag would show as "-iutf82" and fail the
            // match.
            shell.send(bytes_of("echo $TERM $(stty size) $(stty -a | grep -o '.iutf8')$((1+1))\r"));
            EXPECT_THAT(co_await read_until(shell, "iutf82"), HasSubstr("xterm-256color 30 100 iutf82"));
            // The arguments are columns and then rows, while stty prints rows first, hence "43
            // 132".
            shell.resize(132, 43);
            shell.send(bytes_of("stty size; exit 7\r"));
            const ShellRun run = co_await read_to_end(shell);
            EXPECT_THAT(run.output, HasSubstr("43 132"));
            EXPECT_EQ(run.end, "status 7");
        });
    }
}

TEST(Shell, ReadsOnWhileALargePasteWaits) {
    const SshServer server;
    TestClient client(server);
    run_async([&]() -> Task<> {
        ShellChannel shell = co_await open_shell(co_await client.connect());
        // Raw mode without echo passes the paste through unchanged, and "go2" tells that it is in
        // force. head then returns exactly the 6000000 bytes of the paste and exits, which ends
        // the shell.
        shell.send(bytes_of("stty raw -echo; echo go$((1+1)); exec head -c 6000000\r"));
        co_await read_until(shell, "go2\n");
        // Of a period that no buffer's size divides, so that a piece out of its place shows.
        std::string paste(6'000'000, 'x');
        // The letters restart every 4099 bytes: index 4098 gives 'q' (4098 % 26 is 16), and index
        // 4099 gives 'a' again.
        for (std::size_t i = 0; i < paste.size(); ++i) paste[i] = static_cast<char>('a' + i % 4099 % 26);
        shell.send(bytes_of(paste));
        EXPECT_GT(shell.unsent_bytes(), 0);
        const std::string output = (co_await read_to_end(shell)).output;
        EXPECT_EQ(output.size(), paste.size());
        // A plain truth check keeps a failure from printing two texts of 6 MB.
        EXPECT_TRUE(output == paste);
        co_await shell.flushed();
    });
}

TEST(Shell, DeliversEverythingBeforeItTellsHowItEnded) {
    // Commands for the scripted server and the ends they lead to. Control characters are escaped
    // in a signal's name but dropped from a goodbye, so "so\x1b long" reads "so long".
    const std::vector<std::pair<std::string, std::string>> cases{
        {"exit 3", "status 3"},
        {"signal KILL", "signal KILL"},
        {"signal A\"\x1b", R"(signal Custom("A\"\u{1b}"))"},
        {"goodbye so\x1b long", "closed by the server: so long"},
        {"goodbye", "closed by the server"},
        {"drop", "connection lost: unexpected end of the connection"},
    };
    for (const auto& [command, end] : cases) {
        const ShellRun run = run_against({.early_output = "early "}, command + "\r");
        // The output has to be complete for every kind of end, a dropped connection included:
        // "exit 3" gives "early $ exit 3\r\nbye\r\n".
        EXPECT_EQ(run.output, "early $ " + command + "\r\nbye\r\n");
        EXPECT_EQ(run.end, end);
    }
}

TEST(Shell, ACloseOrAStatusIsARealEndAndTheEndOfOutputIsNot) {
    // Every row is followed by a cut connection. A close or a status already received wins over
    // that loss, but an end of output does not count as an end, so the loss is reported.
    const std::vector<std::tuple<MessageType, SecretBytes, std::string>> cases{
        {ChannelClose, {}, "closed"},
        {ChannelRequest, fields("exit-status", false, 9), "status 9"},
        {ChannelEof, {}, "connection lost: unexpected end of the connection"},
    };
    for (const auto& [type, body, end] : cases) {
        const ShellRun run = run_against({.session = [&](ScriptedPeer& peer) -> Task<> {
            co_await peer.accept_session(2);
            peer.send_output("out ");
            // Type 1 is the error stream, which is merged with normal output in order of arrival.
            peer.send_to_channel(ChannelExtendedData, fields(1, "error "));
            peer.send_output("out");
            peer.send_to_channel(type, body);
            co_await peer.cut();
        }});
        EXPECT_EQ(run.output, "out error out");
        EXPECT_EQ(run.end, end);
    }
}

TEST(Shell, KeepsAMebibyteOfEarlyOutputAndNoMore) {
    // 1 << 20 is 1048576 bytes, exactly the limit. The prompt comes on top of that without harm,
    // while a single further early byte ends the connection.
    const std::string early(1 << 20, 'e');
    EXPECT_TRUE(run_against({.early_output = early}, "exit 0\r").output.starts_with(early + "$ "));
    EXPECT_EQ(run_against({.early_output = early + "e"}).end,
              "the server sent more than 1048576 bytes before answering the shell request");
}

TEST(Shell, ReportsWhatTheServerRefuses) {
    EXPECT_EQ(run_against({.refused_request = "pty-req"}).end, "the server refused the pty-req request");
    const auto closes = [](ScriptedPeer& peer) -> Task<> {
        // One request is accepted, the terminal's. The channel is then closed on the next, so the
        // refusal is put down to the shell request.
        co_await peer.accept_session(1);
        co_await peer.expect(ChannelRequest);
        peer.send_to_channel(ChannelClose);
    };
    EXPECT_EQ(run_against({.session = closes}).end, "the server refused the shell request");
    const auto has_no_room = [](ScriptedPeer& peer) -> Task<> {
        co_await peer.expect(ChannelOpen);
        // Reason 4 is the protocol's resource shortage, which the client puts into words. In the
        // server's own text the tab becomes a space, the escape character goes and the ends are
        // trimmed.
        peer.send(ChannelOpenFailure, fields(0, 4, " too\tmany\x1b sessions ", ""));
    };
    EXPECT_EQ(run_against({.session = has_no_room}).end,
              "the server opened no session: the server is short of resources: too many sessions");
}

TEST(Shell, SaysWhyARealServerOpensNoSession) {
    const SshServer server({.settings = {"MaxSessions 0"}});
    TestClient client(server);
    run_async([&]() -> Task<> {
        const auto shell = co_await open_shell_channel(co_await client.connect(), "xterm", 80, 24);
        EXPECT_EQ(describe(shell.error()), "the server opened no session: connect failed: open failed");
    });
}

TEST(Shell, AServerThatIgnoresTheWindowIsCutOff) {
    const ShellRun run = run_against({.session = [](ScriptedPeer& peer) -> Task<> {
        co_await peer.accept_session(2);
        // Sends 3 MiB in one go without heeding the client's window, which is smaller.
        peer.send_output(std::string(3 << 20, 'x'));
    }});
    EXPECT_EQ(run.end, "SSH protocol error: the server sent more than the channel's window allows");
}

TEST(Shell, TheEndOfInputFollowsWhatIsQueued) {
    const ScriptedServer server;
    TestClient client(server);
    run_async([&]() -> Task<> {
        ShellChannel shell = co_await open_shell(co_await client.connect());
        shell.send(bytes_of(std::string(1 << 20, 'x') + "\rlast"));
        // Called while the large input is still queued. The end of input must not overtake it:
        // "last" has to be echoed after the prompt, and "eof" has to be the final entry in the
        // log.
        shell.send_eof();
        EXPECT_THAT(co_await read_until(shell, "last"), EndsWith("$ last"));
        EXPECT_TRUE(co_await eventually([&] { return server.log().ends_with("eof\n"); }));
    });
}

}  // namespace
}  // namespace brisvane::ssh

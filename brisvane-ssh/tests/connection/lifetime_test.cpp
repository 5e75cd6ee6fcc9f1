// Re-keys, keepalives and the ways in which a connection ends.

#include "brisvane/ssh/testing/scripted_peer.hpp"
#include "connection/support.hpp"

namespace brisvane::ssh {
namespace {

using enum MessageType;

// Connects, waits until the connection is over and returns the reason as text. The connection is a
// temporary that lives to the end of the full expression, so it is still held while ended() is
// awaited.
std::string wait_for_end(TestClient& client) {
    return run_async(
        [&]() -> Task<std::string> { co_return describe(co_await (co_await client.connect()).ended()); });
}

TEST(Rekey, OneThatWeakensTheConnectionEndsIt) {
    const std::string classical =
        "re-keying switched to the non-post-quantum key exchange curve25519-sha256; disconnected";
    // Each row gives the changes for the re-key, whether post-quantum exchange is required, and
    // the expected end. The first two differ only in that flag: once a connection has started with
    // a hybrid, falling back is refused either way.
    const std::vector<std::tuple<ScriptedPeer::Rekey, bool, std::string>> cases{
        {{.key_exchanges = "curve25519-sha256"}, false, classical},
        {{.key_exchanges = "curve25519-sha256"}, true, classical},
        {{.host_key_algorithms = "ecdsa-sha2-nistp256"},
         false,
         "re-keying switched the host key type from ssh-ed25519 to ecdsa-sha2-nistp256; disconnected"},
        {{.new_ed25519_key = true}, false, "re-keying brought another host key; disconnected"},
    };
    for (const auto& [changes, required, text] : cases) {
        const ScriptedServer server({.session = [&](ScriptedPeer& peer) -> Task<> {
            peer.rekey(changes);
            // The ping asks for a reply, and a client that accepted the new keys would send
            // RequestFailure. "answered" in the log would thus betray that the connection lived
            // on.
            peer.send(GlobalRequest, fields("ping", true));
            co_await peer.expect(RequestFailure);
            peer.note("answered");
        }});
        TestClient client(server);
        client.config.require_post_quantum = required;
        EXPECT_EQ(wait_for_end(client), text);
        EXPECT_THAT(client.prompter.asked, IsEmpty());
        EXPECT_THAT(server.log(), Not(HasSubstr("answered")));
    }
}

TEST(Rekey, AnotherHybridIsTakenAndShown) {
    const ScriptedServer server({.session = [](ScriptedPeer& peer) -> Task<> {
        peer.rekey({.key_exchanges = "mlkem1024nistp384-sha384"});
        peer.send(GlobalRequest, fields("ping", true));
        // The reply shows that traffic flows under the new keys before the server says goodbye.
        co_await peer.expect(RequestFailure);
        peer.send(Disconnect, fields(11, "", ""));
    }});
    TestClient client(server);
    run_async([&]() -> Task<> {
        const SshConnection connection = co_await client.connect();
        EXPECT_EQ(describe(co_await connection.ended()), "closed by the server");
        // The details must follow the re-key and stay readable after the connection has ended.
        EXPECT_EQ(connection.details().key_exchange, "mlkem1024nistp384-sha384");
    });
}

TEST(Rekey, OneThatStallsTimesOut) {
    const ScriptedServer server({.session = [](ScriptedPeer& peer) -> Task<> {
        peer.rekey({});
        // No reply is wanted and the script then returns, whereas the tests above wait in expect()
        // after the re-key. The client is left with an exchange that does not complete.
        peer.send(GlobalRequest, fields("ping", false));
        co_return;
    }});
    TestClient client(server);
    client.config.keepalive_interval = 300ms;
    EXPECT_EQ(wait_for_end(client), "inactivity timeout");
}

TEST(Keepalive, AnswersKeepTheConnectionAndThreeUnansweredOnesEndIt) {
    // Requests 1 to 6 are answered and 7, 8 and 9 are not, so the log must reach 9. As a constexpr
    // value it can be used in the lambda without a capture.
    constexpr int ANSWERED = 6;
    const ScriptedServer server({.session = [](ScriptedPeer& peer) -> Task<> {
        for (int count = 1;; ++count) {
            co_await peer.expect(GlobalRequest);
            peer.note(std::to_string(count));
            if (count <= ANSWERED) peer.send(RequestFailure);
        }
    }});
    TestClient client(server);
    client.config.keepalive_interval = 250ms;
    EXPECT_EQ(wait_for_end(client), "the server stopped answering keepalives");
    // The last note may reach the log after the client has given up, so the check waits for the
    // session's end.
    EXPECT_TRUE(testing::wait_until([&] { return server.log().contains("end: "); }));
    EXPECT_THAT(server.log(), HasSubstr("\n9\n"));
}

TEST(Connection, DisconnectSendsWhatWasWrittenAndAGoodbye) {
    // At this level sshd logs the window change and the disconnect that are checked below.
    const SshServer server({.settings = {"LogLevel DEBUG1"}});
    TestClient client(server);
    run_async([&]() -> Task<> {
        const SshConnection connection = co_await client.connect();
        ShellChannel shell = co_await open_shell(connection);
        co_await read_until(shell, "$ ");
        // Followed at once by the disconnect, so its appearance in the log proves that queued
        // messages are sent first.
        shell.resize(10, 10);
        co_await connection.disconnect();
        EXPECT_TRUE(connection.has_ended());
        EXPECT_EQ((co_await read_to_end(shell)).end, "closed by this program");
        EXPECT_EQ(outcome(co_await open_gateway_channel(connection, "localhost", 1)),
                  "closed by this program");
        // 11 is the SSH reason code for a disconnect by the application, which sshd writes after
        // the peer's port.
        EXPECT_TRUE(co_await eventually([&] { return server.log().contains(":11: "); }));
        EXPECT_THAT(server.log(), HasSubstr("window-change"));
    });
}

TEST(Connection, DroppingItsLastUserClosesTheSocket) {
    const ScriptedServer server;
    TestClient client(server);
    run_async([&]() -> Task<> {
        {
            // The connection returned by connect() is a temporary that dies with this statement,
            // so from here on the shell alone keeps it alive. Leaving the block drops that last
            // user.
            ShellChannel shell = co_await open_shell(co_await client.connect());
            EXPECT_EQ(co_await read_until(shell, "$ "), "$ ");
        }
        EXPECT_TRUE(co_await eventually([&] { return server.log().contains("end: "); }));
    });
}

TEST(Connection, ABrokenMessageEndsIt) {
    const ScriptedServer server({.session = [](ScriptedPeer& peer) -> Task<> {
        // The message stops after the channel type and one number, though the protocol also
        // demands a window and a packet size. 90 in the expected text is the number of the channel
        // open message.
        peer.send(ChannelOpen, fields("forwarded-tcpip", 1));
        co_return;
    }});
    TestClient client(server);
    EXPECT_EQ(wait_for_end(client), "SSH protocol error: malformed or unexpected message 90");
}

}  // namespace
}  // namespace brisvane::ssh

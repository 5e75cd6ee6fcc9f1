/*
 * Checks channels, subsystems and remote listeners from end to end. A tunnel pairs a channel with
 * the socket at which it leaves the server, so the helpers can write at one end and compare at the
 * other. OpenSSH and Dropbear cover the ordinary paths, while a `ScriptedPeer` sends late, early
 * or broken messages in an order fixed by its `session` coroutine, which runs beside the client's.
 * The helpers borrow their streams and text, so these must live until the tasks are done.
 */
#include <fmt/core.h>

#include "brisvane/base/async/tcp.hpp"
#include "brisvane/ssh/remote_listener.hpp"
#include "brisvane/ssh/testing/scripted_peer.hpp"
#include "connection/support.hpp"

namespace brisvane::ssh {
namespace {

using enum MessageType;

TcpListener listen_on_loopback() {
    // Port 0 lets the system pick a free one, which `local_address` then tells.
    return TcpListener::listen({IpAddress::loopback_v4(), 0}).value();
}

/// A channel, and the socket at which it comes out of the server.
struct Tunnel {
    SshChannel channel;
    TcpStream socket;
};

// The test is also the target of the server's connection. The listener already listens when the
// channel is asked for, so the connection can wait there until `accept` takes it. The listener
// itself closes on return, which leaves the accepted socket open.
Task<Tunnel> open_tunnel(SshConnection connection) {
    TcpListener target = listen_on_loopback();
    auto channel = co_await open_gateway_channel(connection, testing::LOOPBACK, target.local_address().port);
    if (!channel) fatal(describe(channel.error()));
    co_return Tunnel{std::move(*channel), (co_await target.accept()).value()};
}

// Multiples of a large number, one after another, so that a lost or misplaced piece changes the
// text. The last number is added whole: a size of 5 gives "0" and "1000000007", 11 characters.
std::string counting_text(std::size_t size) {
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i) text += std::to_string(i * 1'000'000'007);
    return text;
}

Task<> write_and_end(ByteStream& stream, std::string_view text) {
    EXPECT_EQ(outcome(co_await stream.write_all(bytes_of(text))), "ok");
    // Without this end, `read_all` on the other side would go on waiting.
    EXPECT_EQ(outcome(co_await stream.shutdown_write()), "ok");
}

/// Everything up to the end, with the error after it if there is one.
Task<std::string> read_all(ByteStream& stream) {
    std::string text;
    for (Bytes buffer(50'000);;) {
        const auto count = co_await stream.read_some(buffer);
        // Keeps the text that came before the error, so a test can check both in one string.
        if (!count) co_return text + " / " + describe(count.error());
        if (*count == 0) co_return text;
        text += chars_of(ByteView(buffer).first(*count));
    }
}

Task<> expect_transfer(ByteStream& from, ByteStream& to, const std::string& text) {
    // Both must run together: a long text fills the channel's window and the socket's buffers, and
    // the writer then waits until someone reads.
    const auto [written, received] = co_await join_all(write_and_end(from, text), read_all(to));
    // Compared inside `EXPECT_TRUE`, so a failure prints the two sizes and not megabytes of text.
    EXPECT_TRUE(received == text) << received.size() << " of " << text.size() << " bytes";
}

TEST(Channel, CarriesBothWaysAtOnceThroughRekeys) {
    // The limit of 256 KiB is passed many times by 5 MiB each way. The log level is needed for the
    // server to write down its key exchanges.
    const SshServer server({.settings = {"RekeyLimit 256K", "LogLevel DEBUG1"}});
    TestClient client(server);
    const std::string text = counting_text(5 << 20);
    run_async([&]() -> Task<> {
        Tunnel tunnel = co_await open_tunnel(co_await client.connect());
        co_await join_all(expect_transfer(tunnel.channel, tunnel.socket, text),
                          expect_transfer(tunnel.socket, tunnel.channel, text));
    });
    const std::string log = server.log();
    // The first and the last mention differ only if there are at least two, and the login accounts
    // for just one. If there were none, both searches would give the same result and the check
    // would fail.
    EXPECT_NE(log.find("SSH2_MSG_NEWKEYS received"), log.rfind("SSH2_MSG_NEWKEYS received"));
}

TEST(Channel, EachWayEndsByItself) {
    for (const SshSoftware software : {SshSoftware::OpenSsh, SshSoftware::Dropbear}) {
        const SshServer server({.software = software});
        TestClient client(server);
        run_async([&]() -> Task<> {
            Tunnel tunnel = co_await open_tunnel(co_await client.connect());
            // This ends the channel's outgoing half. The answer must still come back through the
            // other half, and the channel closes after both have ended.
            co_await expect_transfer(tunnel.channel, tunnel.socket, counting_text(3 << 20));
            co_await expect_transfer(tunnel.socket, tunnel.channel, "the answer");
            co_await tunnel.channel.closed();
            EXPECT_EQ(outcome(co_await tunnel.channel.write_all(bytes_of("late"))), "the channel is closed");
        });
    }
}

TEST(Channel, AStalledOneHoldsUpNoOtherAndLosesNothing) {
    const SshServer server;
    TestClient client(server);
    // 24 MiB is meant to be more than the window and the buffers on the way can hold, so a writer
    // whose text nobody reads cannot finish.
    const std::string text = counting_text(24 << 20);
    run_async([&]() -> Task<> {
        const SshConnection connection = co_await client.connect();
        Tunnel stalled = co_await open_tunnel(connection);
        // Both tasks borrow `stalled` and `text`. The two reads at the end go on until each writer
        // has ended its stream.
        auto up = spawn(write_and_end(stalled.channel, text));
        auto down = spawn(write_and_end(stalled.socket, text));

        Tunnel other = co_await open_tunnel(connection);
        co_await join_all(expect_transfer(other.channel, other.socket, text),
                          expect_transfer(other.socket, other.channel, text));
        // Shows that the first tunnel was indeed stalled while the other one carried its full text
        // both ways.
        EXPECT_TRUE(up.is_running() && down.is_running());
        EXPECT_TRUE(co_await read_all(stalled.channel) == text);
        EXPECT_TRUE(co_await read_all(stalled.socket) == text);
    });
}

TEST(Channel, ALostConnectionIsAnErrorAfterTheLastByte) {
    const ScriptedServer server({.session = [](ScriptedPeer& peer) -> Task<> {
        co_await peer.accept_session(0);
        peer.send_output("last words");
        co_await peer.cut();
    }});
    TestClient client(server);
    run_async([&]() -> Task<> {
        SshChannel channel = (co_await open_gateway_channel(co_await client.connect(), "far", 23)).value();
        // Waits for the loss before reading, so the words have to come from what the channel had
        // stored.
        co_await channel.closed();
        EXPECT_EQ(co_await read_all(channel),
                  "last words / connection lost: unexpected end of the connection");
    });
}

TEST(Channel, TellsWhyTheServerDidNotConnect) {
    for (const auto& [setting, reason] : {std::pair{"yes", "connect failed: Connection refused"},
                                          {"no", "prohibited by the server's settings: open failed"}}) {
        const SshServer server({.settings = {fmt::format("AllowTcpForwarding {}", setting)}});
        TestClient client(server);
        run_async([&]() -> Task<> {
            // Nothing is expected to listen on port 1, so with forwarding allowed the connection
            // is refused. With forwarding off, the server does not try.
            EXPECT_EQ(outcome(co_await open_gateway_channel(co_await client.connect(), "127.0.0.1", 1)),
                      fmt::format("the server could not connect to 127.0.0.1:1: {}", reason));
        });
    }
}

TEST(Channel, OneThatOpensTooLateIsClosed) {
    const ScriptedServer server({.session = [](ScriptedPeer& peer) -> Task<> {
        const Bytes late = co_await peer.expect(ChannelOpen);
        // Only the end is compared: the target and the address that the request is said to come
        // from. The fields before it, such as the channel's number, do not matter here.
        EXPECT_THAT(chars_of(late), EndsWith(std::string(chars_of(fields("far", 23, "127.0.0.1", 0)))));
        const Bytes next = co_await peer.expect(ChannelOpen);
        EXPECT_THAT(chars_of(next), EndsWith(std::string(chars_of(fields("far", 80, "::1", 50000)))));
        // By now the client has given up on the first request, as the second has arrived. It must
        // close the late channel without taking this confirmation for an answer to the second.
        peer.accept_channel(late);
        co_await peer.expect(ChannelClose);
        // The failure names channel 1, the second request. Code 99 has no text of its own, so the
        // message gives just the description, with its line break turned into a space.
        peer.send(ChannelOpenFailure, fields(1, 99, "odd\nreason", ""));
    }});
    TestClient client(server);
    run_async([&]() -> Task<> {
        const SshConnection connection = co_await client.connect();
        // 20 ms is the time limit, and the peer lets it pass by answering nothing until the next
        // request.
        EXPECT_EQ(outcome(co_await open_gateway_channel(connection, "far", 23, 20ms)),
                  "the server did not answer the request to connect to far:23");
        EXPECT_EQ(
            outcome(co_await open_direct_tcpip(connection, "far", 80, {IpAddress::loopback_v6(), 50000})),
            "the server could not connect to far:80: odd reason");
    });
}

TEST(Channel, AMessageCutShortEndsTheConnectionAndTouchesNoChannel) {
    struct Case {
        MessageType type;
        Bytes body;
        bool after_opening;
    };
    for (const auto& [type, body, after_opening] :
         {Case{ChannelOpenConfirmation, {}, false},
          Case{ChannelOpenConfirmation, to_bytes(fields(0, 7)), false}, Case{ChannelClose, {}, true}}) {
        SCOPED_TRACE(std::to_underlying(type));
        const ScriptedServer server({.session = [&](ScriptedPeer& peer) -> Task<> {
            const Bytes request = co_await peer.expect(ChannelOpen);
            if (after_opening) peer.accept_channel(request);
            peer.send(type, body);
            // Notes whatever the client still sends, until the connection ends.
            for (;;) peer.note(fmt::format("got {}", std::to_underlying((co_await peer.receive()).type)));
        }});
        TestClient client(server);
        run_async([&]() -> Task<> {
            const SshConnection connection = co_await client.connect();
            const std::string error = fmt::format("SSH protocol error: malformed or unexpected message {}",
                                                  std::to_underlying(type));
            const auto channel = co_await open_gateway_channel(connection, "far", 23);
            EXPECT_EQ(outcome(channel), after_opening ? "ok" : "disconnected: " + error);
            EXPECT_EQ(describe(co_await connection.ended()), error);
        });
        // The log is complete once the peer's session has ended. A search before that could miss a
        // late message.
        EXPECT_TRUE(testing::wait_until([&] { return server.log().contains("end: "); }));
        // 97 is the number of `ChannelClose`: the client must end the connection and not answer on
        // a channel.
        EXPECT_THAT(server.log(), Not(HasSubstr("got 97")));
    }
}

TEST(Subsystem, StartsOrSaysWhyNot) {
    const SshServer server({.settings = {"Subsystem parrot /bin/cat"}});
    TestClient client(server);
    run_async([&]() -> Task<> {
        const SshConnection connection = co_await client.connect();
        SshChannel parrot =
            (co_await open_subsystem_channel(connection, "parrot", testing::PATIENCE)).value();
        // `cat` sends back what it gets, so the same channel serves as both ends.
        co_await expect_transfer(parrot, parrot, "hello");
        EXPECT_EQ((co_await open_subsystem_channel(connection, "absent", testing::PATIENCE)).error(),
                  SubsystemError::Refused);
        co_await connection.disconnect();
        // The handle is still usable after the disconnect, and a request on it fails instead of
        // waiting.
        EXPECT_EQ((co_await open_subsystem_channel(connection, "parrot", testing::PATIENCE)).error(),
                  SubsystemError::NoChannel);
    });
}

TEST(Subsystem, EarlyDataAndSilenceCloseTheChannel) {
    const ScriptedServer server({.session = [](ScriptedPeer& peer) -> Task<> {
        co_await peer.accept_session(0);
        co_await peer.expect(ChannelRequest);
        // Data ahead of the reply to the request is what makes the client give up, although the
        // reply that follows is a success.
        peer.send_output("early");
        peer.send_to_channel(ChannelSuccess);
        co_await peer.expect(ChannelClose);
        // This time the request gets no reply. The client's limit of 100 ms runs out, and it has
        // to close the channel itself.
        co_await peer.accept_session(0);
        co_await peer.expect(ChannelClose);
        peer.note("both closed");
    }});
    TestClient client(server);
    run_async([&]() -> Task<> {
        const SshConnection connection = co_await client.connect();
        EXPECT_EQ((co_await open_subsystem_channel(connection, "sftp", testing::PATIENCE)).error(),
                  SubsystemError::DataBeforeReply);
        EXPECT_EQ((co_await open_subsystem_channel(connection, "sftp", 100ms)).error(),
                  SubsystemError::TimedOut);
        // Keeps the connection open until the peer has seen both closes.
        EXPECT_TRUE(co_await eventually([&] { return server.log().contains("both closed"); }));
    });
}

TEST(RemoteListener, GetsTheServersConnectionsUntilItIsCancelled) {
    const SshServer server;
    TestClient client(server);
    run_async([&]() -> Task<> {
        const SshConnection connection = co_await client.connect();
        // Port 0 leaves the choice to the server, and `port()` gives its answer. Asking for that
        // same port again must fail, since it is now in use.
        RemoteListener listener = (co_await request_tcpip_forward(connection, "127.0.0.1", 0)).value();
        const SocketAddress address{IpAddress::loopback_v4(), listener.port()};
        EXPECT_EQ(outcome(co_await request_tcpip_forward(connection, "127.0.0.1", address.port)),
                  "the server refused the tcpip-forward request");

        TcpStream visitor = (co_await TcpStream::connect(address)).value();
        SshChannel channel = (co_await listener.accept()).value();
        co_await listener.cancel_tcpip_forward();
        // With the forward withdrawn, `accept` reports the end and new visitors are turned away.
        // The channel accepted earlier lives on, as the two transfers show.
        EXPECT_FALSE(co_await listener.accept());
        EXPECT_FALSE(co_await TcpStream::connect(address));
        co_await expect_transfer(visitor, channel, "in");
        co_await expect_transfer(channel, visitor, "out");
    });
}

TEST(RemoteListener, AGrantThatNobodyWantsOrThatNamesNoPortIsWithdrawn) {
    const ScriptedServer server({.session = [](ScriptedPeer& peer) -> Task<> {
        co_await peer.expect(GlobalRequest);
        // Waits for the second request before answering the first, which proves that the client
        // had given up on the first by then.
        co_await peer.expect(GlobalRequest);
        // Replies to global requests carry no number and are matched by order, so this one belongs
        // to "abandoned". The client has to count it although nobody waits for it, and cancel the
        // port that it grants.
        peer.send(RequestSuccess, fields(40000));
        EXPECT_EQ(co_await peer.expect(GlobalRequest),
                  to_bytes(fields("cancel-tcpip-forward", true, "abandoned", 40000)));
        // 70000 is above 65535 and so no port. The client cancels with the 0 that it had asked for
        // and reports a refusal.
        peer.send(RequestSuccess, fields(70000));
        EXPECT_EQ(co_await peer.expect(GlobalRequest),
                  to_bytes(fields("cancel-tcpip-forward", true, "portless", 0)));
        peer.note("both withdrawn");
    }});
    TestClient client(server);
    run_async([&]() -> Task<> {
        const SshConnection connection = co_await client.connect();
        EXPECT_FALSE(co_await with_time_limit(10ms, request_tcpip_forward(connection, "abandoned", 0)));
        EXPECT_EQ(outcome(co_await request_tcpip_forward(connection, "portless", 0)),
                  "the server refused the tcpip-forward request");
        EXPECT_TRUE(co_await eventually([&] { return server.log().contains("both withdrawn"); }));
    });
}

TEST(RemoteListener, OnlyChannelsThatMatchAForwardAreTaken) {
    const auto is_taken = [](ScriptedPeer& peer, const char* type, const char* address,
                             int port) -> Task<bool> {
        // The peer's next incoming message is the client's answer to this request, so the requests
        // must go one at a time.
        peer.send(ChannelOpen, fields(type, 7, 1000, 1000, address, port, "192.0.2.1", 1));
        co_return (co_await peer.receive()).type == ChannelOpenConfirmation;
    };
    const ScriptedServer server({.session = [&](ScriptedPeer& peer) -> Task<> {
        co_await peer.expect(GlobalRequest);
        // The server may send a visitor on before its reply to the forward request. The client
        // does not know the port yet, and must not turn the visitor away.
        EXPECT_TRUE(co_await is_taken(peer, "forwarded-tcpip", "localhost", 5000))
            << "before the reply names the port";
        peer.send(RequestSuccess, fields(5000));
        EXPECT_TRUE(co_await is_taken(peer, "forwarded-tcpip", "localhost", 5000));
        EXPECT_FALSE(co_await is_taken(peer, "forwarded-tcpip", "localhost", 5001));
        EXPECT_FALSE(co_await is_taken(peer, "forwarded-tcpip", "127.0.0.1", 5000));
        for (const char* type :
             {"session", "x11", "session", "direct-tcpip", "auth-agent@openssh.com", "\x1b[2Jmine"}) {
            EXPECT_FALSE(co_await is_taken(peer, type, "localhost", 5000)) << type;
        }
        co_await peer.cut();
    }});
    TestClient client(server);
    run_async([&]() -> Task<> {
        const SshConnection connection = co_await client.connect();
        RemoteListener listener = (co_await request_tcpip_forward(connection, "localhost", 0)).value();
        // All that the peer sends has arrived by then. The channels already taken stay in the
        // listener's queue after the connection is gone, and `accept` hands them out before it
        // reports the end.
        co_await connection.ended();
        int count = 0;
        while (co_await listener.accept()) ++count;
        // One from before the reply and one from after it.
        EXPECT_EQ(count, 2);
        // Each type is listed once, in the order of its first refusal, though "session" and
        // "forwarded-tcpip" were refused twice. The type with an escape character appears as
        // "unknown", so the server's text is not shown.
        EXPECT_THAT(connection.refused_channel_types(),
                    ElementsAre("forwarded-tcpip", "session", "x11", "direct-tcpip", "auth-agent@openssh.com",
                                "unknown"));
    });
}

}  // namespace
}  // namespace brisvane::ssh

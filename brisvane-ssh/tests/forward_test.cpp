/*
 * Drives port forwards over real sockets: a test starts a forward on an SSH connection, connects
 * to the port it listens on, and compares the bytes that come back and the error kept in its
 * status. The fixture logs in to an SshServer, and a Target in the same process usually plays the
 * far end. The ForwardRelay tests use a scripted server instead, to force silence or an early
 * close. Status changes lag behind the sockets, so open counts and expected errors are polled with
 * eventually.
 */
#include "brisvane/ssh/forward/forward.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "brisvane/base/async/blocking.hpp"
#include "brisvane/base/async/tcp.hpp"
#include "brisvane/base/encoding.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/base/wire.hpp"
#include "brisvane/ssh/testing/scripted_peer.hpp"
#include "brisvane/ssh/testing/test_client.hpp"
#include "brisvane/testing/async.hpp"
#include "brisvane/testing/host.hpp"

namespace brisvane::ssh {
namespace {

using namespace std::chrono_literals;
using testing::eventually;
using enum ForwardKind;

/// Every fourth byte counts on from `seed`, so that loss, disorder and mixed-up connections all show.
Bytes numbered(std::size_t size, std::uint32_t seed = 0) {
    Bytes data(size);
    // A size that is not a multiple of four leaves its last one to three bytes zero.
    for (std::size_t at = 0; at + 4 <= size; at += 4, ++seed) std::memcpy(&data[at], &seed, 4);
    return data;
}

Task<Bytes> read_to_end(ByteStream& stream, std::chrono::milliseconds pause = {}) {
    Bytes all;
    Bytes buffer(65536);
    // A read error counts as the end, so a reset connection gives the bytes that came before it.
    // Callers notice a loss only by comparing the result.
    while (const std::size_t count = (co_await stream.read_some(buffer)).value_or(0)) {
        append(all, ByteView(buffer).first(count));
        if (pause > 0ms) co_await sleep_for(pause);
    }
    co_return all;
}

/// Sends the request, half-closes, and gives the whole answer.
Task<Bytes> exchange(TcpStream& stream, Bytes request) {
    (void)co_await stream.write_all(request);
    (void)co_await stream.shutdown_write();
    // The results above are ignored because the peer may close before it has read everything, and
    // its answer still counts. The half-close is what lets echo_after_the_end start to answer,
    // since that reads to the end first.
    co_return co_await read_to_end(stream);
}

// Owns its stream, so the connection closes when the echo is written. That close ends the client's
// read_to_end.
Task<> echo_after_the_end(TcpStream stream) {
    (void)co_await stream.write_all(co_await read_to_end(stream));
}

/// The far end of forwarded connections.
struct Target {
    explicit Target(std::function<Task<>(TcpStream)> serve) { tasks.spawn(accept(std::move(serve))); }

    Task<> accept(std::function<Task<>(TcpStream)> serve) {
        // The group lives in this coroutine's frame, so the connections being served belong to the
        // accept task and run side by side.
        TaskGroup connections;
        for (;;) connections.spawn(serve((co_await listener.accept()).value()));
    }

    // Port 0 lets the system pick a free port to listen on; port_of reads the chosen one from the
    // status. The target is filled in for Dynamic too, where a test takes the port for its own
    // request.
    [[nodiscard]] ForwardSpec spec(ForwardKind kind) const {
        return {kind, "127.0.0.1", 0, "127.0.0.1", listener.local_address().port};
    }

    // Declared before tasks, so that it is destroyed after them: the accept task uses the listener
    // for as long as it runs.
    TcpListener listener = TcpListener::listen({IpAddress::loopback_v4()}).value();
    TaskGroup tasks;
};

std::uint16_t port_of(const StartedForward& forward) {
    const std::string address = forward.status().get().listen_addresses.at(0).text;
    // The last colon separates the port even in an IPv6 address: "[::1]:8022" gives 8022. With
    // several addresses the first one is read.
    return parse_integer<std::uint16_t>(address.substr(address.rfind(':') + 1)).value();
}

Task<TcpStream> connect_to(const StartedForward& forward) {
    co_return (co_await TcpStream::connect({IpAddress::loopback_v4(), port_of(forward)})).value();
}

// Polls until the last error begins with `start`, since what follows may be the system's own
// wording. An empty `start` matches at once, whatever the status holds. The text stays outside the
// lambda so that a failure can print the last error seen.
Task<> expect_error(const StartedForward& forward, std::string start) {
    std::string text;
    EXPECT_TRUE(co_await eventually([&] {
        const auto error = forward.status().get().last_error;
        text = error ? describe(*error) : "";
        return text.starts_with(start);
    })) << text;
}

class Forward : public ::testing::Test {
protected:
    // The bodies are coroutine lambdas, whose captures live in the lambda and not in the
    // coroutine. Blocking here until the body is done keeps them alive for long enough.
    void run(const std::function<Task<>(SshConnection)>& body) {
        testing::run_async([&]() -> Task<> { co_await body(co_await client.connect()); });
    }

    testing::SshServer server;
    TestClient client{server};
};

TEST_F(Forward, CurlRunsThroughEveryKind) {
    run([](SshConnection connection) -> Task<> {
        Target web([](TcpStream stream) -> Task<> {
            Bytes request(1);
            (void)co_await stream.read_some(request);
            // After the answer, exchange half-closes and drains the rest of the request. Closing
            // with unread bytes could reset the connection and cost curl the answer.
            co_await exchange(stream, to_bytes("HTTP/1.0 200 OK\r\n\r\nhello"));
        });
        for (const ForwardKind kind : {Local, Remote, Dynamic}) {
            auto forward = (co_await start_forward(web.spec(kind), connection)).value();
            const std::string address = fmt::format("127.0.0.1:{}", port_of(forward));
            std::vector<std::string> curl{"curl", "--silent", "--noproxy", "", "http://" + address};
            // A Dynamic forward has no fixed target, so the URL names the web server and the
            // forward becomes the proxy. With --socks5-hostname curl passes on the name
            // "localhost" unresolved. For the other kinds the URL is the forward's own address.
            if (kind == Dynamic) {
                curl.back() = fmt::format("http://localhost:{}", web.spec(kind).target_port);
                curl.insert(curl.end(), {"--socks5-hostname", address});
            }
            // The target's coroutine has to run while curl waits for it, so the blocking call goes
            // through run_blocking.
            EXPECT_EQ(co_await run_blocking([curl] { return testing::run_on_host(curl).out; }), "hello");
            EXPECT_EQ(forward.status().get().listen_addresses.at(0).on_server, kind == Remote);

            co_await forward.stop();
            // The status still lists the address after the stop, so the same port can be tried
            // again and must now refuse.
            EXPECT_FALSE(co_await TcpStream::connect({IpAddress::loopback_v4(), port_of(forward)}));
        }
    });
}

TEST_F(Forward, Carries256ConnectionsAtOnceAndRefusesTheNext) {
    run([](SshConnection connection) -> Task<> {
        Target target(echo_after_the_end);
        for (const ForwardKind kind : {Local, Remote}) {
            const auto forward = (co_await start_forward(target.spec(kind), connection)).value();
            const auto open = [&] { return forward.status().get().open_connections; };
            std::vector<TcpStream> clients;
            while (clients.size() < 256) {
                clients.push_back(co_await connect_to(forward));
                // Waits after 32, 64 and so on, so that the forward keeps up with the burst. The
                // wait at 256 also makes sure that the limit is fully used before the next client
                // comes.
                if (clients.size() % 32 == 0)
                    EXPECT_TRUE(co_await eventually([&] { return open() == clients.size(); }));
            }
            // Connecting succeeds, because the forward accepts the connection before closing it.
            // The refusal therefore shows as an empty stream.
            TcpStream refused = co_await connect_to(forward);
            EXPECT_EQ(co_await read_to_end(refused), Bytes());
            co_await expect_error(forward, "more than 256 connections at once; a new one was closed");

            std::vector<TaskHandle<Bytes>> answers;
            // Seeds lie 65536 apart and 20000 bytes hold 5000 numbers: connection 3 counts from
            // 196608 to 201607, well below the 262144 where connection 4 starts. No two share a
            // number. The exchanges keep references into `clients`, which must not grow until all
            // are joined.
            for (std::uint32_t at = 0; at < 256; ++at)
                answers.push_back(spawn(exchange(clients[at], numbered(20000, at << 16))));
            for (std::uint32_t at = 0; at < 256; ++at)
                EXPECT_TRUE(co_await answers[at].join() == numbered(20000, at << 16));
            EXPECT_TRUE(co_await eventually([&] { return open() == 0; }));
            // The total stays at 256, so the refused connection was not counted.
            EXPECT_EQ(forward.status().get().total_connections, 256U);
        }
    });
}

TEST_F(Forward, ASlowReaderGetsEverythingAndOneThatStopsIsDropped) {
    run([](SshConnection connection) -> Task<> {
        // 24 MiB is far more than the 1048576 bytes that may wait for a stalled client. The
        // serving lambda refers to this data, so it must outlive the target.
        const Bytes data = numbered(24 << 20);
        Target target([&](TcpStream stream) -> Task<> { (void)co_await stream.write_all(data); });
        const auto patient = (co_await start_forward(target.spec(Local), connection)).value();
        const auto hasty =
            (co_await start_forward(target.spec(Local), connection, {.local_stall = 20ms})).value();

        // Never read from, so the 20 ms stall limit strikes. It is opened first and shares the SSH
        // connection with the slow reader, which must still get everything.
        TcpStream stuck = co_await connect_to(hasty);
        TcpStream slow = co_await connect_to(patient);
        // At most 65536 bytes come per read, so 24 MiB takes at least 384 reads with a 2 ms pause
        // after each: the transfer is slow but never stalls for long.
        EXPECT_TRUE(co_await read_to_end(slow, 2ms) == data);
        EXPECT_FALSE(patient.status().get().last_error);
        co_await expect_error(hasty, "the local side did not read; more than 1048576 bytes waited");
    });
}

TEST(ForwardRelay, AnAnswerSurvivesACloseWhileTheClientStillSends) {
    ScriptedServer server({.session = [](ScriptedPeer& peer) -> Task<> {
        peer.accept_channel(co_await peer.expect(MessageType::ChannelOpen));
        // Only the first piece of the request is awaited. The answer and the close then go out
        // while the client still has most of its 16 MiB to send.
        co_await peer.expect(MessageType::ChannelData);
        peer.send_output("too large");
        peer.send_to_channel(MessageType::ChannelClose);
    }});
    TestClient client(server);
    testing::run_async([&]() -> Task<> {
        const auto forward =
            (co_await start_forward({Local, "127.0.0.1", 0, "web", 80}, co_await client.connect())).value();
        TcpStream stream = co_await connect_to(forward);
        EXPECT_EQ(chars_of(co_await exchange(stream, Bytes(16 << 20))), "too large");
    });
}

TEST(ForwardRelay, ASilentServerOrClientMeetsItsTimeLimit) {
    ScriptedServer server({.silence = ServerScript::Silence::AfterLogin});
    TestClient client(server);
    testing::run_async([&]() -> Task<> {
        const SshConnection connection = co_await client.connect();
        const ForwardTimeLimits limits{.socks_handshake = 10ms, .channel_open = 10ms};
        const std::pair<ForwardKind, const char*> cases[] = {
            {Local, "the server did not answer the request to connect to [::1]:80"},
            {Dynamic, "the SOCKS client did not finish its handshake"}};
        // The kind decides which limit strikes. Local asks for its channel as soon as a client
        // connects, and the server never answers; Dynamic first waits for a handshake that this
        // client never sends.
        for (const auto& [kind, error] : cases) {
            const auto forward =
                (co_await start_forward({kind, "127.0.0.1", 0, "::1", 80}, connection, limits)).value();
            TcpStream stream = co_await connect_to(forward);
            EXPECT_EQ(co_await read_to_end(stream), Bytes());
            co_await expect_error(forward, error);
        }
    });
}

TEST_F(Forward, SocksClientsGetTheirReplyEvenWithDataBehindTheRequest) {
    run([](SshConnection connection) -> Task<> {
        Target target(echo_after_the_end);
        const auto forward = (co_await start_forward(target.spec(Dynamic), connection)).value();
        const std::string port = fmt::format("{:04x}", target.spec(Local).target_port);
        // The accepted method ("0500") followed by the reply to the request: reply(7) has 05 07 00
        // 01 and six zero bytes for address and port.
        const auto reply = [](int code) { return fmt::format("050005{:02x}0001000000000000", code); };
        const struct {
            std::string request, answer, error;
        } cases[] = {
            {"05020200050100017f000001" + port + "abcd", reply(0) + "abcd", ""},
            {"04010050", "", "not a SOCKS5 client (version 4)"},
            {"050102", "05ff", "the SOCKS client offers no method without authentication"},
            {"050100050200017f0000010050", reply(7), "the SOCKS client asked for command 2, not CONNECT"},
            {"0501000501000500", reply(8), "the SOCKS client used address type 5"},
            {"05010005010003036120620050", reply(1), "the SOCKS client sent an empty or invalid host name"},
            {"05010005", "0500", "the SOCKS client closed the connection during the handshake"},
            {"05010005010004" + std::string(31, '0') + "10001abcd", reply(5),
             "the server did not connect to [::1]:1: connect failed: Connection refused"},
        };
        // Request and trailing data go out in one write, so the "abcd" of the first case is
        // already there when the reply is sent, and must come back behind it. The cases share one
        // forward, but the error texts differ, so an error left by an earlier case cannot satisfy
        // a later wait.
        for (const auto& [request, answer, error] : cases) {
            TcpStream stream = co_await connect_to(forward);
            EXPECT_EQ(hex_encode(co_await exchange(stream, hex_decode(request).value())), answer);
            co_await expect_error(forward, error);
        }
    });
}

TEST_F(Forward, EveryInterfaceMeansBothFamiliesOrWhicheverListens) {
    run([](SshConnection connection) -> Task<> {
        Target target(echo_after_the_end);
        ForwardSpec spec = target.spec(Local);
        spec.bind_address = "*";
        const auto both = (co_await start_forward(spec, connection)).value();
        // The spec asks for port 0, yet both families must end up on the same port; the IPv4
        // address is listed first.
        const std::uint16_t port = port_of(both);
        const auto listening = [](const StartedForward& forward) {
            std::vector<std::string> texts;
            for (const ListenAddress& address : forward.status().get().listen_addresses)
                texts.push_back(address.text);
            return texts;
        };
        EXPECT_EQ(listening(both),
                  (std::vector{fmt::format("0.0.0.0:{}", port), fmt::format("[::]:{}", port)}));
        EXPECT_TRUE(both.status().get().listen_failures.empty());
        for (const IpAddress ip : {IpAddress::loopback_v4(), IpAddress::loopback_v6()}) {
            TcpStream stream = (co_await TcpStream::connect({ip, port})).value();
            EXPECT_EQ(co_await exchange(stream, to_bytes("hi")), to_bytes("hi"));
        }

        // Only IPv6 is taken: the forward listens on IPv4 and says why not on IPv6.
        const TcpListener taken = TcpListener::listen({IpAddress::any_v6()}).value();
        // `taken` must stay open to the end. It blocks IPv6 while `one` takes the port on IPv4,
        // and together they leave nothing for the last attempt.
        spec.bind_port = taken.local_address().port;
        const auto one = (co_await start_forward(spec, connection)).value();
        EXPECT_EQ(listening(one), std::vector{fmt::format("0.0.0.0:{}", spec.bind_port)});
        std::vector<std::pair<std::string, IoErrorKind>> failures;
        for (const auto& failure : one.status().get().listen_failures) {
            const std::string text = describe(ForwardStartError{failure});
            // Keeps the text up to the first colon followed by a space, which is the one after the
            // port. The system's wording behind it varies, so the error kind is compared instead.
            failures.emplace_back(text.substr(0, text.find(": ") + 2), failure.error.kind);
        }
        EXPECT_EQ(failures, (std::vector{std::pair{fmt::format("cannot listen on [::]:{}: ", spec.bind_port),
                                                   IoErrorKind::AddressInUse}}));

        // With both taken, it does not start.
        EXPECT_EQ(describe((co_await start_forward(spec, connection)).error()).substr(0, 17),
                  "cannot listen on ");
    });
}

TEST_F(Forward, SaysWhyItCannotStart) {
    run([](SshConnection connection) -> Task<> {
        // Padding and capitals in the name do not matter, and "localhost" stands for both loopback
        // addresses on one port. `first` stays alive to keep that port taken for the cases below.
        const auto first = (co_await start_forward({Dynamic, " LocalHost "}, connection)).value();
        const std::uint16_t taken = port_of(first);
        EXPECT_EQ(first.status().get().listen_addresses.at(1).text, fmt::format("[::1]:{}", taken));
        EXPECT_FALSE(first.status().get().beyond_loopback);

        const std::pair<ForwardSpec, std::string> cases[] = {
            {{Remote, "?"}, "a Remote forward needs a target"},
            {{Local, " my\"host", 0, "db", 1}, R"(" my\"host" is not an address to listen on)"},
            {{Dynamic, "*"}, "a SOCKS proxy listens only on loopback addresses, not on 0.0.0.0"},
            {{Dynamic, "[::1]", taken}, fmt::format("cannot listen on [::1]:{}: ", taken)},
            {{Remote, "localhost", taken, "db", 1},
             fmt::format("the server refused to listen on localhost:{}", taken)},
        };
        for (const auto& [spec, start] : cases) {
            const std::string text = describe((co_await start_forward(spec, connection)).error());
            EXPECT_TRUE(text.starts_with(start)) << text;
        }
    });
}

TEST_F(Forward, EndsItsConnectionsWhenStoppedAndStopsWithTheSshConnection) {
    run([this](SshConnection connection) -> Task<> {
        const auto remote =
            (co_await start_forward({Remote, "127.0.0.1", 0, "127.0.0.1", 1}, connection)).value();
        // The server's listener accepts this client before anyone tries the target, so connecting
        // works and the failure shows only in the status.
        const TcpStream unserved = co_await connect_to(remote);
        co_await expect_error(remote, "cannot connect to 127.0.0.1:1: ");

        Target target(echo_after_the_end);
        // Losing the server comes second because it ends the SSH connection for good; the check
        // after the loop relies on that.
        for (const bool lose_server : {false, true}) {
            auto forward = (co_await start_forward(target.spec(Local), connection)).value();
            TcpStream stream = co_await connect_to(forward);
            // Without this wait the forward could be stopped before it has taken the connection,
            // and nothing would be tested.
            EXPECT_TRUE(co_await eventually([&] { return forward.status().get().open_connections == 1; }));
            if (lose_server) {
                server.kill();
            } else {
                co_await forward.stop();
            }
            // Returns only once the forward has closed the client's side.
            co_await read_to_end(stream);
            EXPECT_TRUE(co_await eventually([&] { return forward.status().get().stopped; }));
            // Neither a requested stop nor the loss of the SSH connection is recorded as an error.
            EXPECT_FALSE(forward.status().get().last_error);
        }
        EXPECT_EQ(describe((co_await start_forward(target.spec(Local), connection)).error()),
                  "the connection is closed");
    });
}

}  // namespace
}  // namespace brisvane::ssh

/*
 * Drives a TestClient through SSH logins, against real servers (SshServer), scripted ones
 * (ScriptedServer) or a bare TCP listener, and compares the negotiated details or the exact error
 * text. A typical test starts the server first, builds the client from it, adjusts client.config,
 * client.known_hosts or client.prompter, and then logs in. The Handshake tests cover algorithm
 * choice, time limits and peers that misbehave. The HostKey tests follow a key from the stored
 * files through the user's answer to storage or refusal, with the server's log showing how far the
 * client went.
 */
#include <fmt/core.h>

#include "brisvane/base/async/tcp.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/testing/host.hpp"
#include "connection/support.hpp"

namespace brisvane::ssh {
namespace {

using testing::read_file;
using testing::write_file;

TEST(Handshake, PrefersMlKemWithOpenSsh) {
    const SshServer server;
    TestClient client(server);
    const ConnectionDetails expected{"mlkem768x25519-sha256",
                                     "ssh-ed25519",
                                     "aes256-gcm@openssh.com",
                                     "aes256-gcm@openssh.com",
                                     "",
                                     "",
                                     true};
    // The two empty strings are the MACs of the two directions: AES-GCM authenticates its own
    // packets, so none is negotiated.
    EXPECT_EQ(details_of_login(client), expected);
    EXPECT_THAT(client.prompter.asked, IsEmpty());
}

// One row fixes a single algorithm of each kind. An empty mac marks a cipher that authenticates
// itself, and it also makes the test leave compatibility off.
struct Algorithms {
    std::string key_exchange;
    std::string host_key_kind;
    std::string host_key;
    std::string cipher;
    std::string mac = {};
};

TEST(Handshake, SpeaksEveryAlgorithmThatOpenSshHas) {
    const std::vector<Algorithms> cases{
        {"sntrup761x25519-sha512", "ecdsa256", "ecdsa-sha2-nistp256", "aes128-gcm@openssh.com"},
        {"sntrup761x25519-sha512@openssh.com", "ecdsa384", "ecdsa-sha2-nistp384",
         "chacha20-poly1305@openssh.com"},
        {"curve25519-sha256", "ecdsa521", "ecdsa-sha2-nistp521", "aes256-gcm@openssh.com"},
        {"curve25519-sha256@libssh.org", "rsa", "rsa-sha2-512", "aes256-gcm@openssh.com"},
        {"ecdh-sha2-nistp256", "rsa", "rsa-sha2-256", "aes256-gcm@openssh.com"},
        {"ecdh-sha2-nistp384", "ed25519", "ssh-ed25519", "aes256-ctr", "hmac-sha2-256-etm@openssh.com"},
        {"ecdh-sha2-nistp521", "ed25519", "ssh-ed25519", "aes192-ctr", "hmac-sha2-512-etm@openssh.com"},
        {"diffie-hellman-group16-sha512", "ed25519", "ssh-ed25519", "aes128-ctr", "hmac-sha2-256"},
        {"diffie-hellman-group14-sha256", "ed25519", "ssh-ed25519", "aes128-ctr", "hmac-sha2-512"},
    };
    for (const Algorithms& c : cases) {
        SCOPED_TRACE(c.key_exchange);
        // The server gets one choice per kind, so a login succeeds only if the client has exactly
        // that algorithm. For rows without a MAC it offers hmac-sha1, which the client does not
        // offer (see the MAC case below), so those rows also show that the MAC lists are ignored
        // beside such a cipher.
        const SshServer server(
            {.settings = {"KexAlgorithms " + c.key_exchange, "HostKeyAlgorithms " + c.host_key,
                          "Ciphers " + c.cipher, "MACs " + (c.mac.empty() ? "hmac-sha1" : c.mac)},
             .host_keys = {c.host_key_kind}});
        TestClient client(server);
        // The CTR ciphers and the diffie-hellman groups are offered only in compatibility mode,
        // and their rows are the ones that name a MAC.
        client.config.compatibility = !c.mac.empty();
        EXPECT_EQ(details_of_login(client),
                  (ConnectionDetails{c.key_exchange, c.host_key, c.cipher, c.cipher, c.mac, c.mac, true}));
    }
}

TEST(Handshake, SpeaksTheNistHybrids) {
    for (const char* name : {"mlkem768nistp256-sha256", "mlkem1024nistp384-sha384"}) {
        const ScriptedServer server({.key_exchanges = name});
        TestClient client(server);
        // Success under this setting shows that the client counts the exchange as post-quantum,
        // besides being able to speak it.
        client.config.require_post_quantum = true;
        EXPECT_EQ(details_of_login(client).key_exchange, name);
    }
}

TEST(Handshake, ExplainsWhatTheServerLacks) {
    // The trailing comma matters: this text is joined directly to curves to form the full key
    // exchange offer.
    const std::string hybrids =
        "mlkem768x25519-sha256,mlkem768nistp256-sha256,mlkem1024nistp384-sha384,"
        "sntrup761x25519-sha512,sntrup761x25519-sha512@openssh.com,";
    const std::string curves =
        "curve25519-sha256,curve25519-sha256@libssh.org,ecdh-sha2-nistp256,ecdh-sha2-nistp384,ecdh-sha2-"
        "nistp521";
    const std::string ciphers = "aes256-gcm@openssh.com,aes128-gcm@openssh.com,chacha20-poly1305@openssh.com";
    const auto no_common = [](const char* kind, const std::string& ours, const char* theirs) {
        return fmt::format("no common {} algorithm with the server (we offer: {}; the server offers: {})",
                           kind, ours, theirs);
    };
    // Each row holds the server's settings, the client's compatibility flag and the expected
    // error. A row breaks one kind and keeps those reported before it workable: the last needs
    // compatibility on so that aes128-ctr is shared, and the failure then falls on the MAC.
    const std::vector<std::tuple<std::vector<std::string>, bool, std::string>> cases{
        {{"KexAlgorithms diffie-hellman-group14-sha256"},
         false,
         no_common("key exchange", hybrids + curves, "diffie-hellman-group14-sha256")},
        {{"HostKeyAlgorithms ssh-rsa"},
         true,
         no_common("host key",
                   "rsa-sha2-512,rsa-sha2-256,ssh-ed25519,ecdsa-sha2-nistp256,ecdsa-sha2-nistp384,ecdsa-sha2-"
                   "nistp521",
                   "ssh-rsa")},
        {{"Ciphers aes128-ctr,aes128-cbc"}, false, no_common("cipher", ciphers, "aes128-ctr,aes128-cbc")},
        {{"Ciphers aes128-ctr", "MACs hmac-sha1"},
         true,
         no_common("MAC",
                   "hmac-sha2-256-etm@openssh.com,hmac-sha2-512-etm@openssh.com,hmac-sha2-256,hmac-sha2-512",
                   "hmac-sha1")},
    };
    for (const auto& [settings, compatibility, text] : cases) {
        // The server has an RSA key, which is what lets it offer the old ssh-rsa signature in the
        // second row.
        const SshServer server({.settings = settings, .host_keys = {"rsa"}});
        TestClient client(server);
        client.config.compatibility = compatibility;
        EXPECT_EQ(try_login(client), text);
    }
}

TEST(Handshake, RequiringPostQuantumOutweighsCompatibility) {
    const SshServer server({.settings = {"KexAlgorithms curve25519-sha256,diffie-hellman-group14-sha256"}});
    TestClient client(server);
    // Compatibility would admit group14 and curve25519 needs no flag, so without the requirement
    // this login would find a common key exchange.
    client.config.require_post_quantum = client.config.compatibility = true;
    EXPECT_EQ(try_login(client),
              "the server does not support post-quantum key exchange, which this connection requires "
              "(the server offers: curve25519-sha256,diffie-hellman-group14-sha256)");
}

TEST(Handshake, ReportsARefusedConnection) {
    SshServer server;
    TestClient client(server);
    // Killed after the client is built, so the client already knows the port and finds nobody
    // listening there.
    server.kill();
    EXPECT_THAT(try_login(client),
                StartsWith(fmt::format("cannot connect to 127.0.0.1:{}: ", server.port())));
}

TEST(Handshake, ASilentServerMeetsTheTimeLimit) {
    // One server never speaks and the other falls silent after the handshake. The same error for
    // both shows that the limit spans the login and not just the TCP connection.
    for (const auto silence : {ServerScript::Silence::FromTheStart, ServerScript::Silence::AfterHandshake}) {
        const ScriptedServer server({.silence = silence});
        TestClient client(server);
        client.config.connect_time_limit = 300ms;
        EXPECT_EQ(try_login(client), fmt::format("timed out connecting to 127.0.0.1:{}", server.port()));
    }
}

TEST(Handshake, ReportsAPeerThatIsNoSshServer) {
    // Pairs of what the peer sends and what the client reports. The escape character is dropped
    // from the quoted banner, which leaves "[2J" as harmless text. In the last row the version
    // line is acceptable, and the four 0xff bytes after it are read as a packet length of
    // 4294967295.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", "connection lost: unexpected end of the connection"},
        {"SSH-1.5-old\x1b[2J\r\n",
         "SSH protocol error: No version of SSH protocol usable (banner: SSH-1.5-old[2J)"},
        {"SSH-2.0-odd\r\n\xff\xff\xff\xff....",
         "SSH protocol error: read_packet(): Packet len too high(4294967295 ffffffff)"},
    };
    // Serves just to construct the clients below; their port is then pointed at the listener.
    const ScriptedServer unused;
    for (const auto& [greeting, text] : cases) {
        run_async([&]() -> Task<> {
            // Port 0 lets the system pick a free port, which is read back for the client's
            // configuration.
            auto listener = TcpListener::listen({IpAddress::loopback_v4(), 0}).value();
            TestClient client(unused);
            client.config.port = listener.local_address().port;
            // Spawned rather than awaited, because this same coroutine must go on to accept the
            // connection and play the peer.
            auto connecting = spawn(client.try_connect());
            TcpStream peer = (co_await listener.accept()).value();
            EXPECT_TRUE(co_await peer.write_all(bytes_of(greeting)));
            // Ends the stream after the greeting. With the empty greeting, this is all that the
            // client sees.
            EXPECT_TRUE(co_await peer.shutdown_write());
            EXPECT_EQ(outcome(*co_await connecting.join()), text);
        });
    }
}

/// "TYPE FINGERPRINT" of a known_hosts line, by ssh-keygen's reckoning.
std::string name_key(const std::string& line) {
    // The "-" makes ssh-keygen read the line from standard input. It prints the size, the
    // fingerprint, the host and the type, so word 1 is the fingerprint, while word 1 of the
    // known_hosts line is the key type.
    const std::string listing = testing::output_on_host({"ssh-keygen", "-lf", "-"}, line);
    return fmt::format("{} {}", split_words(line)[1], split_words(listing)[1]);
}

TEST(HostKey, AnUnknownOneIsAskedAboutBeforeAnythingIsSentAndThenStored) {
    const ScriptedServer server;
    TestClient client(server);
    // Without the stored files the server's key is unknown, so the prompter has to decide.
    client.known_hosts.others.clear();
    const std::string key = name_key(server.known_hosts());

    EXPECT_EQ(try_login(client),
              fmt::format("the host key of 127.0.0.1:{} ({}) was not accepted", server.port(), key));
    EXPECT_THAT(client.prompter.asked, ElementsAre(fmt::format("trust 127.0.0.1:{} {}", server.port(), key)));
    // The log must be complete before the next check; otherwise "ada" could be missing merely
    // because the server had not got that far.
    EXPECT_TRUE(testing::wait_until([&] { return server.log().contains("end: "); }));
    EXPECT_THAT(server.log(), Not(HasSubstr("ada")));
    EXPECT_FALSE(std::filesystem::exists(client.known_hosts.own));

    client.prompter.trusts_unknown_hosts = true;
    EXPECT_EQ(try_login(client), "ok");
    EXPECT_EQ(read_file(client.known_hosts.own), server.known_hosts());
    EXPECT_EQ(try_login(client), "ok");
    // One question for the refused login and one for the accepted login. The third login finds the
    // stored key and asks nothing.
    EXPECT_EQ(client.prompter.asked.size(), 2);
}

TEST(HostKey, TheTimeLimitDoesNotRunWhileTheUserIsAsked) {
    const ScriptedServer server;
    TestClient client(server);
    client.known_hosts.others.clear();
    client.prompter.trusts_unknown_hosts = true;
    client.config.connect_time_limit = 3s;
    // The answer takes 3.1 s against a limit of 3 s, so the login can succeed only if the clock
    // stands still during the question.
    client.prompter.delay = 3100ms;
    EXPECT_EQ(try_login(client), "ok");
}

TEST(HostKey, AChangedOrRevokedOneIsRefusedWithoutAQuestion) {
    SshServer server;
    TestClient client(server);
    // If a question were wrongly asked, it would be answered with yes and the login would go
    // through, so the refusals below cannot come from the prompter.
    client.prompter.trusts_unknown_hosts = true;
    // Must follow the client's construction: the client's file keeps the old key, while
    // server.known_hosts() gives the new one from here on.
    server.change_host_keys();
    const std::string key = name_key(server.known_hosts());

    const auto changed = run_async([&] { return client.try_connect(); });
    ASSERT_EQ(
        outcome(changed),
        fmt::format(
            "the host key of 127.0.0.1:{} has changed: the server presented {}, which does not match the "
            "stored keys. Remove the old key from the known hosts to continue",
            server.port(), key));
    EXPECT_EQ(std::get<SshError::HostKeyChanged>(changed.error().value).stored.at(0).file,
              client.known_hosts.others.front());

    // The new key is listed both as accepted and as revoked, and the old one is still in the other
    // file. The revocation must outweigh both.
    write_file(client.known_hosts.own, server.known_hosts() + "@revoked " + server.known_hosts());
    EXPECT_EQ(try_login(client),
              fmt::format("the host key of 127.0.0.1:{} ({}) is marked as revoked", server.port(), key));
    EXPECT_THAT(client.prompter.asked, IsEmpty());
}

TEST(HostKey, OneThatCannotBeStoredEndsTheConnection) {
    const ScriptedServer server;
    TestClient client(server);
    // A path below an existing file can never be created. The empty list of other files makes the
    // key unknown, so the client accepts it and then fails to store it.
    client.known_hosts = {client.known_hosts.others.front() / "below-a-file", {}};
    client.prompter.trusts_unknown_hosts = true;
    // Linux finds no folder in a file where Windows finds nothing at all, until it tries to make the folder.
    EXPECT_THAT(try_login(client), ::testing::AnyOf(StartsWith("cannot access known hosts file "),
                                                    StartsWith("cannot replace known hosts file: ")));
    // The connection must end before the login starts, even though the user accepted the key.
    EXPECT_THAT(server.log(), Not(HasSubstr("ada")));
}

TEST(HostKey, TheStoredTypeIsPreferred) {
    const SshServer server({.host_keys = {"ed25519", "ecdsa384", "rsa"}});
    TestClient client(server);
    const std::string all = server.known_hosts();
    // The numbers index the lines of known_hosts, in the order of host_keys: 1 is ecdsa384 and 2
    // is rsa. The file is rewritten with that one line, so the server has three keys to offer and
    // the client knows one.
    for (const auto& [line, algorithm] : {std::pair{1, "ecdsa-sha2-nistp384"}, {2, "rsa-sha2-512"}}) {
        write_file(client.known_hosts.others.front(), split(all, '\n')[line]);
        EXPECT_EQ(details_of_login(client).host_key_algorithm, algorithm);
    }
}

}  // namespace
}  // namespace brisvane::ssh

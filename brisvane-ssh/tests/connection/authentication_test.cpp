/*
 * Logs in to test servers and compares the outcome, as one line of text, with what a user should
 * be told. A test prepares the server and its keys, sets the methods and key files in
 * `client.config`, queues the user's answers and calls `try_login`, which gives "ok", the attempts
 * in order or the reason why the connection ended. Answers left over from one login go to the next
 * one of the same client, so their number and order matter. The last two tests hand replies
 * straight to the agent's parsers instead.
 */
#include <fmt/core.h>

#include "brisvane/base/scope_exit.hpp"
#include "brisvane/base/wire.hpp"
#include "brisvane/platform/user_folders.hpp"
#include "connection/agent_address.hpp"
#include "connection/agent_reply.hpp"
#include "connection/support.hpp"

namespace brisvane::ssh {
namespace {

using enum AuthMethod;

TEST(Authentication, KeyFilesOfEachTypeLogInToOpenSshAndDropbear) {
    for (const SshSoftware software : {SshSoftware::OpenSsh, SshSoftware::Dropbear}) {
        SshServer server({.software = software});
        TestClient client(server);
        for (const char* type : {"ed25519", "ecdsa", "rsa"}) {
            server.authorize(make_key(client.folder / type, type));
            // Replaces the list, so that each login can succeed only by the type under test.
            client.config.key_files = {client.folder / type};
            EXPECT_EQ(try_login(client), "ok") << type;
        }
    }
}

TEST(Authentication, ListsEveryAttemptInOrder) {
    const SshServer server;
    TestClient client(server);
    for (const char* name : {"mistyped", "cancelled"}) make_key(client.folder / name, "ed25519", "right");
    make_key(client.folder / "stranger", "ed25519");
    client.config.key_files = {client.folder / "mistyped", client.folder / "cancelled",
                               client.folder / "stranger"};
    // The first three are wrong passphrases for "mistyped", which is then given up. The null
    // cancels "cancelled", "stranger" has no passphrase and takes no answer, and the last two go
    // to the password: one wrong, one cancelled. Keyboard-interactive is skipped without a
    // question.
    client.prompter.answers = {"a", "b", "c", std::nullopt, "not the password", std::nullopt};

    const auto path = [&](const char* name) { return display_path(client.folder / name); };
    EXPECT_EQ(try_login(client),
              fmt::format("authentication failed (ssh-agent: skipped, no agent is running; public key ({0}): "
                          "skipped, wrong passphrase "
                          "for {0}; public key ({1}): cancelled; public key ({2}): rejected; "
                          "keyboard-interactive: skipped, not "
                          "allowed by the server; password: rejected; password: cancelled)",
                          path("mistyped"), path("cancelled"), path("stranger")));
    EXPECT_THAT(
        client.prompter.asked,
        ElementsAre("passphrase mistyped 1", "passphrase mistyped 2", "passphrase mistyped 3",
                    "passphrase cancelled 1", "password tester@127.0.0.1 1", "password tester@127.0.0.1 2"));

    // With no methods there is nothing to list, so the message has a text of its own.
    client.config.auth_methods = {};
    EXPECT_EQ(try_login(client), "authentication failed (no method was available)");
}

TEST(Authentication, SaysWhereKeyFilesWereLookedForWhenThereIsNone) {
    const SshServer server;
    TestClient client(server);
    client.config.key_files = {};
    // These paths are only named in the message. Neither file exists, and `key_files` is what the
    // client would load.
    client.config.key_files_sought = {client.folder / "id_ed25519", client.folder / "id_rsa"};
    client.config.auth_methods = {PublicKey, Password};
    client.prompter.answers = {std::nullopt};
    EXPECT_EQ(
        try_login(client),
        fmt::format("authentication failed (public key: skipped, no key file was found at {} or {}; "
                    "password: cancelled)",
                    display_path(client.folder / "id_ed25519"), display_path(client.folder / "id_rsa")));
}

TEST(Authentication, GoesPastAMissingFileToAnEncryptedKey) {
    SshServer server;
    TestClient client(server);
    server.authorize(make_key(client.folder / "locked", "ed25519", "right"));
    // The missing file is passed over without a question, so both answers go to "locked": the
    // first fails and the second opens it.
    client.config.key_files = {client.folder / "missing", client.folder / "locked"};
    client.prompter.answers = {"wrong", "right"};
    EXPECT_EQ(try_login(client), "ok");
    EXPECT_THAT(client.prompter.asked, ElementsAre("passphrase locked 1", "passphrase locked 2"));
}

TEST(Authentication, ATildeStandsForTheHomeFolder) {
    const SshServer server;
    TestClient client(server);
    client.config.key_files = {Path("~") / "brisvane-has-no-such-key"};
    const Path expanded = platform::home_dir().value() / "brisvane-has-no-such-key";
    // The message has to name the expanded path, which shows that the tilde was replaced before
    // the file was opened.
    EXPECT_THAT(try_login(client), HasSubstr("skipped, cannot read " + display_path(expanded)));
}

TEST(Authentication, NeverSignsWithSha1) {
    // The server takes only RSA signatures with SHA-1. The key itself is authorized, so the login
    // fails just because the client will not make such a signature.
    SshServer server({.settings = {"PubkeyAcceptedAlgorithms ssh-rsa"}});
    TestClient client(server);
    server.authorize(make_key(client.folder / "rsa", "rsa"));
    client.config.key_files = {client.folder / "rsa"};
    EXPECT_THAT(try_login(client),
                HasSubstr("rsa): skipped, the server accepts RSA keys only with SHA-1 signatures;"));
}

TEST(Authentication, PartialSuccessGoesOnWithWhatTheServerStillWants) {
    // OpenSSH wants these stages in the order given, and a method named twice needs two different
    // keys. That is why "second" joins the server's own client key.
    for (const char* stages : {"publickey,password", "password,publickey", "publickey,publickey,password"}) {
        SCOPED_TRACE(stages);
        SshServer server({.settings = {fmt::format("AuthenticationMethods {}", stages)}});
        TestClient client(server);
        server.authorize(make_key(client.folder / "second", "ed25519"));
        client.config.key_files.push_back(client.folder / "second");
        client.config.auth_methods = {PublicKey, Password};
        client.prompter.answers = {server.password()};
        EXPECT_EQ(try_login(client), "ok");
        // The one answer was used up by the first login. Here the keys are accepted, the password
        // is cancelled, and the keys that brought partial success are not listed as failures. In
        // the order that begins with the password, a login without an answer does not get as far
        // as the keys, so it is left out.
        if (std::string_view(stages).ends_with("password")) {
            EXPECT_EQ(try_login(client), "authentication failed (password: cancelled)");
        }
    }
}

TEST(Authentication, ReportsAServerThatHangsUp) {
    const SshServer server({.settings = {"MaxAuthTries 1"}});
    TestClient client(server);
    client.config.auth_methods = {Password};
    // More wrong answers than the server's limit of one try allows, so it hangs up before the user
    // cancels. Its own words are reported in place of the list of attempts.
    client.prompter.answers = {"wrong", "wrong"};
    EXPECT_EQ(try_login(client), "closed by the server: Too many authentication failures");
}

TEST(Authentication, ShowsTheBannerAndAsksForThePasswordThreeTimes) {
    const ScriptedServer server({.banner = "No\x1b[2J entry\r\n", .password = ""});
    TestClient client(server);
    client.config.auth_methods = {Password};
    // The empty password is the right one here. The first login stops after three attempts and
    // leaves the fourth answer, "", for the second login, which succeeds with it.
    client.prompter.answers = {"a", "b", "c", ""};
    EXPECT_EQ(try_login(client),
              "authentication failed (password: rejected; password: rejected; password: rejected)");
    // The escape character and the carriage return are taken out of the banner, while the newline
    // stays. Checked before the second login, which would add to `asked`.
    EXPECT_THAT(client.prompter.asked, ElementsAre("banner No[2J entry\n", "password ada@127.0.0.1 1",
                                                   "password ada@127.0.0.1 2", "password ada@127.0.0.1 3"));
    EXPECT_EQ(try_login(client), "ok") << "an empty password is an answer";
}

TEST(Authentication, AnswersKeyboardInteractiveRounds) {
    const ScriptedServer server(
        {.banner = " \r\n",
         .password = "fallback",
         .rounds = {{"Two\nlines", "Be\nquick\a", {{"Name:\t", "ada", true}, {"PIN: ", "1234"}}},
                    {"Unseen", "No questions", {}},
                    {"", "", {{"Code: ", "99"}}}}});
    TestClient client(server);
    client.config.auth_methods = {KeyboardInteractive};
    // Three answers are enough for three rounds, as the second round has no prompts and takes
    // none.
    client.prompter.answers = {"ada", "1234", "99"};
    EXPECT_EQ(try_login(client), "ok");
    // The blank banner and the round without prompts leave no entry. Line breaks and tabs become
    // spaces in names and prompts, while the instruction keeps its line break and loses the bell
    // character.
    EXPECT_THAT(client.prompter.asked, ElementsAre("Two lines|Be\nquick|Name: |shown",
                                                   "Two lines|Be\nquick|PIN: |hidden", "||Code: |hidden"));

    client.prompter.answers = {"ada", "0000", "99"};
    EXPECT_EQ(try_login(client), "authentication failed (keyboard-interactive: rejected)");
    // At most "99" is left by now, which is too little for the two questions of the first round,
    // so one of them is cancelled.
    EXPECT_EQ(try_login(client), "authentication failed (keyboard-interactive: cancelled)");

    client.config.auth_methods = {KeyboardInteractive, Password};
    // The null cancels the round at its second question, and "fallback" is then the answer to the
    // password prompt.
    client.prompter.answers = {"ada", std::nullopt, "fallback"};
    EXPECT_EQ(try_login(client), "ok");
}

TEST(Authentication, GivesUpOnEndlessRounds) {
    // These rounds have no prompts, so the user is never asked and could not cancel. The client
    // has to count the rounds itself, and 17 are beyond its limit.
    const ScriptedServer server({.rounds = std::vector<ServerScript::Round>(17)});
    TestClient client(server);
    client.config.auth_methods = {KeyboardInteractive};
    EXPECT_EQ(try_login(client), "authentication failed (keyboard-interactive: skipped, too many rounds)");
}

TEST(Agent, EachKeyIsAnAttemptOfItsOwn) {
    SshServer server;
    testing::SshAgent agent;
    const auto address = address_of(agent);
    TestClient client(server);
    // `address` has to stay alive for as long as the client uses the agent, so it is held in a
    // variable of the test.
    client.config.agent_address = *address;
    client.config.auth_methods = {Agent};
    EXPECT_EQ(try_login(client), "authentication failed (ssh-agent: skipped, the agent has no keys)");

    std::vector<std::string> lines;
    for (const char* type : {"ed25519", "ecdsa", "rsa"}) {
        lines.push_back(make_key(client.folder / type, type));
        agent.add(client.folder / type);
    }
    EXPECT_EQ(try_login(client),
              "authentication failed (ssh-agent (ed25519): rejected; ssh-agent (ecdsa): rejected; ssh-agent "
              "(rsa): rejected)");

    // From the last to the first, so that each login is by another key.
    for (; !lines.empty(); lines.pop_back()) {
        server.authorize(lines.back());
        EXPECT_EQ(try_login(client), "ok");
    }
    for (const char* type : {"ssh2: RSA", "ssh2: ECDSA", "ssh2: ED25519"}) {
        // The server writes its log on its own time, so a line may come after the login has
        // returned.
        EXPECT_TRUE(testing::wait_until([&] { return server.log().contains(type); })) << type;
    }
}

TEST(Agent, AFrozenOneIsGivenUpForTheNextMethod) {
    const SshServer server;
    testing::SshAgent agent;
    const auto address = address_of(agent);
    agent.pause();
    // Declared after the agent, so it runs first at the end of the test, and the agent is running
    // again when it is destroyed.
    const ScopeExit thaw([&] { agent.resume(); });
    TestClient client(server);
    client.config.agent_address = *address;
    client.config.auth_methods = {Agent, Password};
    EXPECT_EQ(
        try_login(client),
        "authentication failed (ssh-agent: skipped, the agent did not answer in time; password: cancelled)");
}

TEST(Agent, BadRepliesAreRefused) {
    // Builds a reply as an agent would: the byte 14, then a blob that holds the name of the
    // algorithm and the signature's value.
    const auto signed_with = [](std::string_view algorithm, std::string_view value) {
        Bytes signature;
        ByteWriter(signature).string(algorithm).string(value);
        Bytes reply;
        ByteWriter(reply).u8(14).blob(signature);
        return parse_agent_signature(reply);
    };
    EXPECT_TRUE(signed_with("rsa-sha2-256", "x"));
    EXPECT_EQ(describe(signed_with("ssh-rsa", "x").error()), "it signs only with SHA-1");
    EXPECT_EQ(describe(signed_with("ssh-ed25519", "").error()), "the agent's reply is malformed");
    EXPECT_EQ(describe(parse_agent_signature(Bytes{5}).error()), "the agent refused the request");
    // The reply claims 4,294,967,295 keys and ends there, so the parser must not rely on the
    // count.
    EXPECT_EQ(describe(parse_agent_keys(Bytes{12, 0xFF, 0xFF, 0xFF, 0xFF}).error()),
              "the agent's reply is malformed");
}

TEST(Agent, TheNamesOfItsKeysAreMadeSafeToShow) {
    Bytes blob;
    ByteWriter(blob).string("ssh-\x1b[31med25519").string(std::string(32, 'k'));
    Bytes reply;
    // Escape, bell and the mark that turns text around are to vanish, and the newline and the tab
    // to become spaces. The 9000 letters make the comment too long.
    ByteWriter(reply).u8(12).u32(1).blob(blob).string("ada\x1b]0;owned\a\u202e@\nlaptop\t" +
                                                      std::string(9000, 'x'));
    const auto keys = parse_agent_keys(reply);
    ASSERT_TRUE(keys);
    ASSERT_EQ(keys->size(), 1U);
    EXPECT_EQ(keys->front().blob, blob) << "the key itself stays as it is";
    EXPECT_EQ(keys->front().type, "ssh-[31med25519");
    const std::string& comment = keys->front().comment;
    EXPECT_TRUE(comment.starts_with("ada]0;owned@ laptop xxx")) << comment;
    EXPECT_TRUE(comment.ends_with("x…"));
    // Cut to 8192 bytes, and the ellipsis comes on top: it takes 3 bytes in UTF-8, which makes
    // 8195.
    EXPECT_EQ(comment.size(), 8192 + std::string_view("…").size());
}

}  // namespace
}  // namespace brisvane::ssh

/*
 * Checks how connection arguments and stored profiles become a session plan. The first test splits
 * a command line into words, parses them and compares either the error's text or a compact summary
 * of the result. The others pass a profile or a typed destination to `plan_session` and look at
 * the label, connector and terminal settings that come out. They share a fixture whose settings,
 * folder defaults and profiles feed one context, built anew for each test.
 */
#include "brisvane/session/target.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "brisvane/base/text.hpp"

namespace brisvane::session {
namespace {

TEST(Destination, IsReadFromArgumentsOrRefusedWithAReason) {
    // The expected summary is user@host:port, then key files and flags, with "-" for no user and 0
    // for no port. The 0 is unambiguous, since `-p 0` is refused. The second case splits at the
    // last "@", which leaves `a@b` as the user. In the third, `-l` accepts a value that starts
    // with a dash and wins over `me@`.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"host", "-@host:0"},
        {"a@b@c -p 00022 --compat", "a@b@c:22 compat"},
        {"-p2222 -l -root -i a -ib --require-pq me@[::1]", "-root@::1:2222 a b pq"},
        {"-- host:22", "-@host:22:0"},
        {"", "missing host to connect to"},
        {"me@", "missing host to connect to"},
        {"@host", "empty user name in '@host'"},
        {"host -p", "option '-p' needs a value"},
        {"-p 0 host", "invalid port '0': expected a number from 1 to 65535"},
        {"-p +22 host", "invalid port '+22': expected a number from 1 to 65535"},
        {"-p 65536 host", "invalid port '65536': expected a number from 1 to 65535"},
        {"- host", "unknown option '-'"},
        {"--compat=1", "unknown option '--compat=1'"},
        {"a -- b", "unexpected argument 'b'"},
        {"-- -x", "invalid host '-x'"},
        {"[host]", "invalid host '[host]'"},
        {"[::1]:22", "invalid host '[::1]:22'"},
        {"me@a/b", "invalid host 'a/b'"},
    };
    for (const auto& [line, expected] : cases) {
        const auto words = split_words(line);
        const auto parsed = parse_connect_args(std::vector<std::string>(words.begin(), words.end()));
        if (!parsed) {
            EXPECT_EQ(describe(parsed.error()), expected);
            continue;
        }
        std::string text =
            fmt::format("{}@{}:{}", parsed->user.value_or("-"), parsed->host, parsed->port.value_or(0));
        for (const Path& identity : parsed->identities) text += " " + display_path(identity);
        EXPECT_EQ(text + (parsed->require_post_quantum ? " pq" : "") + (parsed->compat ? " compat" : ""),
                  expected);
    }
}

class Target : public ::testing::Test {
protected:
    config::AppConfig settings{.logging = {.timestamps = true}, .auth = {{config::AuthMethod::Password}}};
    // `web` names no user, so `deploy` can only come from its folder. `router` lies in no folder
    // and has to name `web` by folder and name.
    config::ProfileList list{.folder_settings = {{.folder = "work", .user = "deploy"}},
                             .profiles = {{.name = "web",
                                           .folder = "work",
                                           .host = "w",
                                           .port = 2222,
                                           .columns = 132,
                                           .log_on_connect = true},
                                          {.name = "router",
                                           .protocol = config::Protocol::Telnet,
                                           .host = "r",
                                           .port = 23,
                                           .jump_host = "work/web"}}};
    // Must stay below `settings` and `list`: members are initialized in the order of their
    // declaration, and this one is made from both.
    TargetContext context{settings, list, ssh::KnownHostsFiles{}, "data"};
};

TEST_F(Target, AProfileFollowsItsFolderAndTheSettingsButADestinationTriesEveryMethod) {
    const SessionPlan profile = plan_session(list.profiles[0], context).value();
    EXPECT_EQ(describe(profile.label), "web (deploy@w (port 2222))");
    EXPECT_EQ(std::get<SshConnector>(profile.spec.connector).config.auth_methods, settings.auth.methods);
    // The profile sets 132 columns but no rows, so the 24 comes from outside it.
    EXPECT_EQ(profile.spec.terminal.size, (term::GridSize{132, 24}));
    EXPECT_EQ(profile.spec.log_on_connect.value().file.directory, Path("data") / "logs");
    EXPECT_EQ(profile.spec.log_on_connect->mode, LogMode::TextWithTimeStamps);

    const SessionPlan typed = plan_session(Destination{.host = "h", .user = "me"}, context).value();
    EXPECT_EQ(describe(typed.label), "me@h");
    // "{profile}" in the names of its logs and recordings.
    EXPECT_EQ(profile.spec.profile, "web");
    EXPECT_EQ(typed.spec.profile, "me@h");
    EXPECT_EQ(
        plan_session(Destination{.host = "::1", .port = 2222, .user = "me"}, context).value().spec.profile,
        "me@::1 (port 2222)");
    // The settings list the password alone, yet a typed destination gets four methods.
    EXPECT_EQ(std::get<SshConnector>(typed.spec.connector).config.auth_methods.size(), 4U);

    // Comes last, because an SSH profile cannot be planned once the context has no known hosts
    // files.
    context.known_hosts.reset();
    EXPECT_TRUE(std::holds_alternative<TargetError::NoConfigDir>(
        plan_session(list.profiles[0], context).error().value));
}

TEST_F(Target, ATelnetGatewayMustBeAnSshProfile) {
    // A copy, so that the changes below leave the list, in which jump hosts are looked up, as it
    // was.
    config::StoredProfile router = list.profiles[1];
    const SessionPlan plan = plan_session(router, context).value();
    EXPECT_EQ(describe(plan.label), "router (telnet r:23)");
    EXPECT_EQ(std::get<TelnetConnector>(plan.spec.connector).gateway.value().config.user, "deploy");
    router.host = "fe80::1";
    EXPECT_EQ(describe(plan_session(router, context).value().label), "router (telnet [fe80::1]:23)");

    // Without its folder the name finds nothing, as `web` lies in `work`.
    router.jump_host = "web";
    EXPECT_TRUE(
        std::holds_alternative<TargetError::JumpHostNotFound>(plan_session(router, context).error().value));
    // This finds the stored `router`, which exists but speaks Telnet.
    router.jump_host = "router";
    EXPECT_TRUE(
        std::holds_alternative<TargetError::JumpHostNotSsh>(plan_session(router, context).error().value));
}

}  // namespace
}  // namespace brisvane::session

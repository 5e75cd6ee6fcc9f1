/*
 * Checks the profile list file from both sides: the text that read_profile_list accepts or
 * rejects, and the fixed layout that serialize_profile_list writes. Reading stops at structural
 * errors and otherwise sums up invalid values as a count and the first of them.
 * validate_profile_list returns the full list of issues in a set order, and validate_forward
 * supplies those of a single forward, whose rules depend on its kind.
 */
#include "brisvane/config/folders.hpp"
#include "support.hpp"

namespace brisvane::config {
namespace {

TEST(ProfileList, FillsDefaultsAndWritesTheFixedLayout) {
    EXPECT_EQ(serialize_profile_list({}).value(), "format_version = 1\nprofiles = []\n");

    // `auth_methods` has an unusable type but is neither an error nor kept, unlike the unknown
    // keys `note`, `zeta` and `label`, which are written back. The missing ports are filled in by
    // protocol: 23 for telnet, 22 otherwise.
    const auto list = read_profile_list("f", versioned(R"(
note = "kept"
folders = ["a", "b"]
folder_settings = [{ folder = "a" }]
[[profiles]]
zeta = 1
name = "router"
host = "r1"
protocol = "telnet"
auth_methods = 5
jump_host = "a/gate"
forwards = [{ kind = "dynamic", bind_port = 1080, label = "x" }]
[[profiles]]
name = "gate"
folder = "a"
host = "g"
user = "ann"
identity_files = ["~/.ssh/id"]
rows = 30
background = {}
)"))
                          .value();
    const std::string text = serialize_profile_list(list).value();
    EXPECT_EQ(read_profile_list("f", text).value(), list);
    // Plain keys, including the unknown `zeta`, have to precede `[[profiles.forwards]]`, because
    // TOML assigns whatever follows a header to that table. The cut before the first background
    // key keeps the default values of the background out of this test.
    EXPECT_EQ(text.substr(0, text.find("active_opacity")), R"(format_version = 1
folders = [
    "a",
    "b",
]
note = "kept"

[[folder_settings]]
folder = "a"

[[profiles]]
name = "router"
protocol = "telnet"
host = "r1"
port = 23
identity_files = []
log_on_connect = false
record_on_connect = false
jump_host = "a/gate"
require_post_quantum = false
compat_mode = false
zeta = 1

[[profiles.forwards]]
kind = "dynamic"
bind_address = "localhost"
bind_port = 1080
label = "x"

[[profiles]]
name = "gate"
folder = "a"
host = "g"
port = 22
user = "ann"
identity_files = ["~/.ssh/id"]
rows = 30
log_on_connect = false
record_on_connect = false
require_post_quantum = false
compat_mode = false
forwards = []

[profiles.background]
)");
}

TEST(ProfileList, ReportsBadInput) {
    // The final line break lets a case append further keys, which then belong to this profile.
    const std::string profile = "[[profiles]]\nname = 'n'\nhost = 'h'\n";
    std::string deep_folder = "a";
    // Starting from one level, the loop adds MAX_FOLDER_LEVELS more, so the path is exactly one
    // level too deep.
    for (std::size_t level = 0; level < MAX_FOLDER_LEVELS; ++level) deep_folder += "/a";
    // Structural errors name the path without positions, as in `profiles.forwards`, while invalid
    // values carry them, as in `profiles[0].port`. A wrong type is reported ahead of an absent
    // field: the profile with `host = []` has no name either. Spaces around a folder name do not
    // prevent reading.
    expect_readings(
        read_profile_list,
        {
            {"[profiles]", "invalid type: map, expected a sequence; in `profiles`"},
            {"profiles = [[]]", "invalid type: sequence, expected struct StoredProfile; in `profiles`"},
            {"[[profiles]]", "missing field `name`; in `profiles`"},
            {"[[profiles]]\nhost = []", "invalid type: sequence, expected a string; in `profiles.host`"},
            {"[[folder_settings]]", "missing field `folder`; in `folder_settings`"},
            {profile + "forwards = [{ kind = 'local' }]",
             "missing field `bind_port`; in `profiles.forwards`"},
            {profile + "protocol = 'telnet'\nport = 0",
             "1 invalid value(s); first: profiles[0].port: must be between 1 and 65535"},
            {"folders = ['" + deep_folder + "']",
             "1 invalid value(s); first: folders[0]: must be between 1 and 256"},
            {profile + "folder = ' warned '", "ok"},
        });
}

// Issues follow the order of the lists, and a duplicate is reported after the other issues of its
// entry. An empty folder is not the same as none: `profiles[1]` shares its name with `profiles[0]`
// but is not called a duplicate, whereas `profiles[3]`, also without a folder, is. A space inside
// a folder name, as in `a b`, is allowed.
TEST(ProfileList, ListsEveryIssueInOrder) {
    const ProfileList list{
        .folders = {"a b", "a//b"},
        .folder_order = {"a\t"},
        .collapsed_folders = {"a\u00A0/b"},
        .folder_settings = {{"x"}, {.folder = "x", .user = "", .identity_files = {R"(\\host\key)"}}},
        .profiles = {profile_in({}, "n"),
                     profile_in("", "n", "-a b"),
                     profile_in("x", "n"),
                     {.name = "n",
                      .host = "-a",
                      .user = "a b",
                      .columns = 9,
                      .jump_host = "\uFEFF",
                      .background = Background{.image_opacity = 101},
                      .forwards = {{}}}},
    };
    EXPECT_EQ(texts_of(validate_profile_list(list)),
              (Texts{
                  "folders[1]: must not contain an empty level ('//' or a leading or trailing '/')",
                  "folder_order[0]: contains characters that are not allowed",
                  "collapsed_folders[0]: folder levels must not start or end with spaces",
                  "folder_settings[1].user: must not be empty",
                  "folder_settings[1].identity_files[0]: must be a local path, not a network path",
                  "folder_settings[1].folder: this folder has settings twice",
                  "profiles[1].folder: must not be empty",
                  "profiles[1].host: contains characters that are not allowed",
                  "profiles[3].host: must not start with '-'",
                  "profiles[3].columns: must be between 10 and 1000",
                  "profiles[3].jump_host: contains characters that are not allowed",
                  "profiles[3].background.image_opacity: must be between 0 and 100",
                  "profiles[3].forwards[0]: local and remote forwards need a target host and port",
                  "profiles[3].name: another profile in the same folder has this name",
              }));
}

TEST(Forward, WhatItMayListenOnDependsOnItsKind) {
    using enum ForwardKind;
    using enum IssueKind;
    const auto on_address = [](IssueKind kind) { return IssueList{{kind, "bind_address"}}; };
    // A target port of 0 is out of range, but leaving the port out counts as having no target.
    // That single issue then replaces the one about the dash in `-h`.
    const std::vector<std::pair<Forward, IssueList>> cases{
        {{Local, "LOCALHOST", 0, "h", 1}, {}},
        {{Local, "[::1]", 0, "h", 1}, {}},
        {{Local, "*", 0, "h", 1}, on_address(NonLoopbackListener)},
        {{Local, "::ffff:127.0.0.1", 0, "h", 1}, on_address(NonLoopbackListener)},
        {{Local, "[localhost]", 0, "h", 1}, on_address(InvalidBindAddress)},
        {{Local, "127.0.0.01", 0, "h", 1}, on_address(InvalidBindAddress)},
        {{Local, "", 0, "h", 1}, on_address(Empty)},
        {{Remote, "[localhost]", 0, "h", 1}, {}},
        {{Remote, "[", 0, "h", 1}, on_address(NonLoopbackListener)},
        {{Remote, "127.9.9.9", 0, "-h", 0},
         {{LeadingDash, "target_host"}, {OutOfRange, "target_port", {1, 65535}}}},
        {{Local, "0.0.0.0", 0, "-h"}, {{MissingForwardTarget, ""}, {NonLoopbackListener, "bind_address"}}},
        {{Dynamic, "*", 0, {}, 1}, {{DynamicForwardTarget, ""}, {DynamicForwardNotLoopback, "bind_address"}}},
    };
    for (const auto& [forward, expected] : cases) {
        IssueList issues;
        validate_forward(issues, "", forward);
        // Comparing the rendered texts covers both path and message, and the printed address tells
        // which case failed.
        EXPECT_EQ(texts_of(issues), texts_of(expected)) << forward.bind_address;
    }
}

}  // namespace
}  // namespace brisvane::config

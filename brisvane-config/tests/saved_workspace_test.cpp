/*
 * Checks how open windows and their tabs are stored and restored. The kind of a tab decides which
 * keys are read and written for it. load_state turns text into a workspace,
 * serialize_saved_workspace writes it back, and validate_saved_workspace lists values outside
 * their limits.
 */
#include "brisvane/config/saved_workspace.hpp"

#include <cmath>

#include "support.hpp"

namespace brisvane::config {
namespace {

// Unlike the settings, this state drops unknown keys, and also keys that belong to another kind of
// tab, such as `host` on the connections tab. `active = 7` is kept although the window has four
// tabs. In the second window `own` is left out while `maximized = false` is written.
TEST(SavedWorkspace, WritesEveryKindOfTabAndDropsStrayKeys) {
    const auto workspace = load_state("f", versioned(R"(
stray = 1
[[windows]]
position = [10, 20.5]
active = 7
own = true
tabs = [
    { kind = "connections", host = "stray" },
    { kind = "profile", name = "Mine", profile = "db", folder = "prod" },
    { kind = "destination", host = "h", port = 0, identities = ["k"], compat = true },
    { kind = "playback", file = "a.ttyrec" },
]
[[windows]]
)"))
                               .value();
    const std::string text = serialize_saved_workspace(workspace).value();
    EXPECT_EQ(load_state("f", text).value().windows, workspace.windows);
    EXPECT_EQ(text, R"(format_version = 1

[[windows]]
position = [
    10.0,
    20.5,
]
maximized = false
active = 7
own = true

[[windows.tabs]]
kind = "connections"

[[windows.tabs]]
name = "Mine"
kind = "profile"
folder = "prod"
profile = "db"

[[windows.tabs]]
kind = "destination"
host = "h"
port = 0
identities = ["k"]
require_post_quantum = false
compat = true

[[windows.tabs]]
kind = "playback"
file = "a.ttyrec"

[[windows]]
maximized = false
active = 0
tabs = []
)");
}

TEST(SavedWorkspace, ReportsBadInput) {
    const auto tab = [](const std::string& keys) { return "windows = [{ tabs = [{" + keys + "}] }]"; };
    // The name is read before the kind, so `name = []` is reported although the kind is absent as
    // well. Kinds are case-sensitive, and 65536 is the first number that does not fit a 16-bit
    // port; it is reported ahead of the absent host.
    expect_readings(
        load_state,
        {
            {"[[windows]]\nsize = [1]", "invalid length 1, expected an array of length 2; in `windows.size`"},
            {tab(""), "missing field `kind`; in `windows.tabs`"},
            {tab("name = []"), "invalid type: sequence, expected a string; in `windows.tabs.name`"},
            {tab("kind = {}"), "invalid type: map, expected variant identifier; in `windows.tabs`"},
            {tab("kind = 'Profile'"),
             "unknown variant `<redacted>`, expected one of `connections`, `profile`, `destination`, "
             "`playback`; in "
             "`windows.tabs`"},
            {tab("kind = 'playback'"), "missing field `file`; in `windows.tabs`"},
            {tab("kind = 'destination', port = 65536"),
             "invalid value: integer `<redacted>`, expected u16; in `windows.tabs`"},
        });
}

TEST(SavedWorkspace, ListsEveryIssueInOrder) {
    std::string longest_name;
    // 100 of these characters take 300 bytes in UTF-8, so the first tab passes only if characters
    // are counted. The second tab has one more.
    for (std::size_t i = 0; i < MAX_TAB_NAME_CHARACTERS; ++i) longest_name += "あ";
    SavedWindow window{.position = FloatPair{0, NAN}, .size = FloatPair{99.5F, 600}};
    window.tabs = {
        {longest_name, {SavedContent::Profile{"", ""}}},
        {longest_name + "x", {SavedContent::Destination{.host = "-a b", .identities = {"k", "//h/k"}}}},
        {{}, {SavedContent::Playback{}}},
    };
    // The tabs added here are defaults without issues of their own. This has to happen before the
    // workspace below is built, because that copies the window.
    window.tabs.resize(MAX_SAVED_TABS + 1);
    SavedWorkspace workspace{{window}};
    workspace.windows.resize(MAX_SAVED_WINDOWS + 1);
    // Exceeding a limit on the number of windows or tabs does not end the check; the contents are
    // still examined afterwards.
    EXPECT_EQ(texts_of(validate_saved_workspace(workspace)),
              (Texts{
                  "windows: must be between 0 and 32",
                  "windows[0].tabs: must be between 0 and 200",
                  "windows[0].position: must be a finite number",
                  "windows[0].size: must be between 100 and 100000",
                  "windows[0].tabs[0].profile: must not be empty",
                  "windows[0].tabs[0].folder: must not be empty",
                  "windows[0].tabs[1].name: must be between 0 and 100",
                  "windows[0].tabs[1].host: must not start with '-'",
                  "windows[0].tabs[1].identities[1]: must be a local path, not a network path",
                  "windows[0].tabs[2].file: must not be empty",
              }));
}

}  // namespace
}  // namespace brisvane::config

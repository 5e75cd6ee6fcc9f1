// What the program reads when it starts, and what it leaves behind.

#include <filesystem>

#include <gmock/gmock.h>

#include "brisvane/ssh/testing/scripted_server.hpp"
#include "brisvane/testing/async.hpp"
#include "shell/saving.hpp"
#include "test_app.hpp"

namespace brisvane::app {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ui::Role;

// "[broken" opens a table header that never closes, so neither file parses, while the settings
// themselves load and name a font that does not exist. All three troubles must show at once.
TEST(Startup, SaysWhatCouldNotBeLoaded) {
    const TestHome home;
    config::AppConfig settings;
    settings.font.family = "No Such Family";
    home.write(settings);
    for (const char* name : {"profiles.toml", "state.toml"})
        testing::write_file(home.config_dir() / name, "[broken");
    {
        TestApp app(home);
        for (const char* line :
             {"The profiles cannot be read", "not used: No Such Family", "were not restored"})
            EXPECT_TRUE(app.shows(line)) << line;
    }
    // Read only after the app has ended: a state that could not be read must not be replaced by
    // the one saved on quitting.
    EXPECT_EQ(testing::read_file(home.config_dir() / "state.toml"), "[broken");
}

TEST(Startup, AFileRepairedSinceIsNotOverwrittenNorItsPicturesRemoved) {
    const TestHome home;
    const Path file = home.config_dir() / "profiles.toml";
    const Path picture = home.config_dir() / "backgrounds" / "sea-0123456789abcdef0123456789abcdef.png";
    std::filesystem::create_directories(picture.parent_path());
    testing::write_file(picture, "a picture");
    testing::write_file(file, "[broken");
    TestApp app(home);
    const WindowId window = app.window().id();

    // The repair comes after the app has read the broken file, so the profiles in memory are still
    // not those on disk. Repairing it earlier would test nothing.
    std::filesystem::remove(file);
    const config::ProfileList repaired{.profiles = {{.name = "kept", .host = "h"}}};
    home.write(repaired);
    EXPECT_FALSE(save_profiles(app.state(), window, {.folders = {"new"}}));
    app.wait_for("Saving failed");
    // Equality with the whole list shows that "new" neither replaced "kept" nor was merged with
    // it.
    EXPECT_EQ(home.stored_profiles(), repaired);

    // Saving the settings does succeed, but it must not clear away the picture: while the profiles
    // are unread, one of them may still use it.
    EXPECT_TRUE(save_settings(app.state(), window, {}));
    EXPECT_TRUE(std::filesystem::exists(picture));
}

// With no profile in the import, its one folder is all there is to save.
TEST(Import, OfFoldersAloneIsSaved) {
    const TestHome home;
    TestApp app(home);
    EXPECT_TRUE(apply_import(app.state(), app.window().id(), {.folders = {"empty"}}, false));
    EXPECT_THAT(home.stored_profiles().folders, ElementsAre("empty"));
}

TEST(Quitting, KeepsWindowsAndTabsWhichConnectOnlyWhenAsked) {
    const testing::SshServer server;
    const TestHome home;
    home.trust(server);
    const config::StoredProfile kept = profile_of(server, "kept");
    const config::StoredProfile gone = profile_of(server, "gone");
    home.write(config::ProfileList{.profiles = {kept, gone}});
    {
        TestApp app(home);
        app.open_tab(kept);
        app.open_tab(gone);
        app.choose("File(F)", "New window");
        // The new window is the last in the workspace; without this switch the resize would go to
        // the first one.
        app.use_window(app.state().workspace.windows().back().id);
        app.resize({700, 500});
    }
    // "gone" leaves the profiles between the two runs, so its tab has nothing to come back to and
    // only "kept" is restored.
    home.write(config::ProfileList{.profiles = {kept}});

    {
        TestApp app(home);
        ASSERT_EQ(app.desktop().windows().size(), 2);
        EXPECT_EQ(app.desktop().windows().back()->size(), (ui::Size{700, 500}));
        EXPECT_THAT(app.tab_titles(), ElementsAre("Connections", "kept"));
        EXPECT_TRUE(app.shows("Not connected."));
        app.click({"Connect", Role::Button});
        app.wait_for_output("$");

        config::AppConfig settings;
        settings.startup.restore_workspace = false;
        EXPECT_TRUE(save_settings(app.state(), app.window().id(), settings));
    }
    // Checked after the app has ended, so that a state written on quitting would be caught too.
    EXPECT_FALSE(std::filesystem::exists(home.config_dir() / "state.toml"));
}

TEST(Quitting, TellsTheServer) {
    const ssh::ScriptedServer server;
    const TestHome home;
    testing::write_file(home.user_known_hosts(), server.known_hosts());
    {
        TestApp app(home, session::Destination{.host = testing::LOOPBACK,
                                               .port = server.port(),
                                               .user = "me",
                                               .identities = {home / "no-key"}});
        app.wait_for_output("$");
    }
    // The server notes the end in its own time. The wait accepts any "end: ", so a wrong reason
    // fails below with the log printed.
    EXPECT_TRUE(testing::wait_until([&] { return server.log().contains("end: "); }));
    EXPECT_THAT(server.log(), HasSubstr("end: closed by"));
}

TEST(Quitting, WaitsForTheEndOfALog) {
    const testing::SshServer server;
    const TestHome home;
    home.trust(server);
    {
        TestApp app(home, destination_of(server));
        app.wait_for_output("$");
        app.choose("File(F)", "Start log");
        app.wait_for("[LOG]");
        // The terminal echoes the typed line with "$((1+1))" in it, so "the-2nd-end" can come only
        // from the shell's output, after some 109,000 bytes of numbers. Quitting follows at once.
        app.type("seq 20000; echo the-$((1+1))nd-end\n");
        app.wait_for_output("the-2nd-end");
    }
    std::string logged;
    // The log's name is not fixed here, so every file under the data folder is read.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.data_dir())) {
        if (entry.is_regular_file()) logged += testing::read_file(entry.path());
    }
    EXPECT_THAT(logged, HasSubstr("the-2nd-end"));
}

}  // namespace
}  // namespace brisvane::app

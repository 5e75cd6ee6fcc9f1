/*
 * Fills in the profile editor, the folder editor and the import dialog, and compares what is then
 * stored with the profiles and settings expected. File pickers are answered in advance through
 * file_dialogs, so a pick is queued before the click that opens the picker. Several tests save
 * another list or other settings while a dialog is open or between two dialogs, to show which
 * values a dialog takes over when it opens and which it looks up when it saves.
 */
#include <gmock/gmock.h>

#include "sample_profiles.hpp"
#include "shell/saving.hpp"

namespace brisvane::app {
namespace {

using ::testing::ElementsAre;
using ui::Role;

TEST(ProfileEditor, MakesAProfileThatConnects) {
    const testing::SshServer server;
    const TestHome home;
    home.trust(server);
    TestApp app(home);

    app.click("New...");
    app.fill("Name", " test ");
    // Parts of the path are trimmed and empty ones dropped, so " lab // one /" is stored as
    // "lab/one".
    app.fill("Folder", " lab // one /");
    app.fill("Host", testing::LOOPBACK);
    app.fill("Port", std::to_string(server.port()));
    app.fill("User", server.user());
    // The same key file is picked twice, and the result must still equal the profile that
    // profile_of builds.
    for (int time = 0; time < 2; ++time) {
        app.file_dialogs.will_pick(server.client_key());
        app.click("Add...");
    }
    app.click("Save");

    config::StoredProfile expected = profile_of(server, "test");
    expected.folder = "lab/one";
    EXPECT_THAT(home.stored_profiles().profiles, ElementsAre(expected));
    const std::string row = app.labels(Role::ListItem).at(0);
    EXPECT_TRUE(app.get(row).selected);
    app.click(row);
    app.wait_for_output("$");
}

TEST(ProfileEditor, ListsWhatIsWrongAndKeepsWhatWasTyped) {
    const HomeWithProfiles home;
    TestApp app(home);

    context_choice(app, {"work", Role::Radio}, {"New..."});
    app.click("Add forward");
    app.fill("Listen on", "0.0.0.0");
    // The note on the address appears while typing, but the forward's missing target is not
    // complained about until Save has been tried.
    EXPECT_TRUE(app.shows("Listen on: "));
    EXPECT_FALSE(app.shows("Forward 1: "));
    app.click("Save");
    for (const char* line : {"Name: must not be empty", "Host: must not be empty", "Forward 1: "})
        EXPECT_TRUE(app.shows(line)) << line;

    app.fill("Name", "web");
    app.fill("Host", "web2");
    app.fill("Target host", "localhost");
    app.fill("Target port", "80");
    app.click("Save");
    EXPECT_TRUE(app.shows("Name: another profile in the same folder has this name"));
    EXPECT_FALSE(app.shows("Forward 1: "));
    EXPECT_EQ(home.stored_profiles(), sample_profiles());

    // Names are compared with regard to case, so "Web" may stand beside "web" in the folder work.
    app.fill("Name", "Web");
    app.click("Save");
    EXPECT_THAT(home.stored_profiles().profiles.back().forwards,
                ElementsAre(config::Forward{
                    .bind_address = "0.0.0.0", .target_host = "localhost", .target_port = 80}));
}

TEST(ProfileEditor, ShowsTheHiddenForwardsThatKeepATelnetProfileFromBeingSaved) {
    const TestHome home;
    TestApp app(home);
    app.click("New...");
    app.fill("Name", "router");
    app.fill("Host", "r");
    app.click("Add forward");
    app.click("Telnet");
    EXPECT_FALSE(app.find("Add forward"));
    app.click("Save");

    // The forward is incomplete and its section is hidden for Telnet. The failed save brings the
    // section back with the reason, as the user could not otherwise find what to remove.
    EXPECT_TRUE(app.shows("Forward 1: "));
    EXPECT_TRUE(app.shows("Telnet starts no port forwards; these are kept for SSH."));
    // Scrolled to, so that they are seen without looking for them.
    EXPECT_EQ(app.get("Add forward").visible, app.get("Add forward").rect);
    app.click("Remove");
    app.click("Save");
    EXPECT_FALSE(app.window_state().dialog);
    const config::StoredProfile stored = home.stored_profiles().profiles.at(0);
    EXPECT_EQ(stored.protocol, config::Protocol::Telnet);
    EXPECT_TRUE(stored.forwards.empty());
}

TEST(ProfileEditor, KeepsWhatItDoesNotShowAndFindsItsProfileAgain) {
    const TestHome home;
    // Written as text and not through the config types, so that it can hold keys the program does
    // not know. It also sets columns without rows, which matters for the last comparison.
    testing::write_file(home.config_dir() / "profiles.toml", R"(format_version = 1
[[profiles]]
name = "old"
folder = "work"
host = "h"
user = "me"
columns = 100
compat_mode = true
from_a_newer_version = 7
[[profiles.forwards]]
kind = "dynamic"
bind_port = 1080
also_newer = true
)");
    config::StoredProfile expected = home.stored_profiles().profiles.at(0);
    TestApp app(home);

    context_choice(app, "old, me@h", {"Edit..."});
    app.fill("Name", "discarded");
    app.press(ui::Key::Escape);

    context_choice(app, "old, me@h", {"Edit..."});
    const ui::Rect host = app.get("Host").rect;
    app.click("Telnet");
    EXPECT_FALSE(app.find("User"));
    EXPECT_EQ(app.get("Host").rect, host);
    app.fill("Folder", "");
    // The new profile takes index 0 and pushes the edited one to index 1 while its editor is open.
    // Saving by the old index would overwrite "first".
    config::ProfileList list = app.state().profiles;
    list.profiles.insert(list.profiles.begin(), {.name = "first", .host = "h"});
    save_profiles(app.state(), app.window().id(), list);
    app.click("Save");

    expected.folder.reset();
    expected.protocol = config::Protocol::Telnet;
    // The port was left out of the file, and a profile switched to Telnet gets that protocol's
    // standard port, 23.
    expected.port = 23;
    // Only columns was set in the file. Saving stores the pair, with the default of the settings
    // for rows.
    expected.rows = config::AppConfig{}.terminal.rows;
    EXPECT_THAT(home.stored_profiles().profiles, ElementsAre(list.profiles[0], expected));
    EXPECT_THAT(home.stored_profiles().folders, ElementsAre("work"));
}

TEST(ProfileEditor, OffersSshProfilesAsGatewaysAndExplainsTheChoice) {
    // In turn: no gateway, a path that matches no profile, and a path that leads to a Telnet
    // profile, here the edited one itself.
    const std::pair<std::optional<std::string>, const char*> notes[] = {
        {std::nullopt, "Telnet is not encrypted"},
        {"gone", "The SSH profile \"gone\" to connect through was not found."},
        {"home/nas", "The profile \"home/nas\" to connect through is not an SSH profile."}};
    for (const auto& [gateway, note] : notes) {
        config::ProfileList list = sample_profiles();
        list.profiles.back().jump_host = gateway;
        const HomeWithProfiles home(list);
        TestApp app(home);
        context_choice(app, NAS_ROW, {"Edit..."});
        EXPECT_TRUE(app.shows(note)) << note;

        app.click("Through SSH profile");
        // Telnet profiles are left out, and the rest are listed by path, so primary in work/db
        // comes before web in work.
        EXPECT_THAT(app.labels(Role::MenuItem),
                    ElementsAre("None (connect directly)", "gateway", "work/db/primary", "work/web"));
        app.click("work/web");
        EXPECT_TRUE(app.shows("The SSH server of that profile opens the Telnet connection."));
        app.click("Save");
        EXPECT_EQ(home.stored_profiles().profiles.back().jump_host, "work/web");
    }
}

TEST(FolderEditor, StoresDefaultsThatTheProfileEditorStartsFrom) {
    const HomeWithProfiles home;
    config::AppConfig settings;
    // A value that differs from the default, so that the folder's background can be recognised as
    // a copy of the one in the settings.
    settings.appearance.background.image_opacity = 55;
    home.write(settings);
    TestApp app(home);
    const Path key = home / "key";

    app.click({"work", Role::Radio});
    app.click("Folder settings...");
    app.fill("User", " deploy ");
    app.click("Use a background for this folder");
    for (const Path& file : {Path("//server/share/key"), key}) {
        app.file_dialogs.will_pick(file);
        app.click("Add...");
    }
    app.click("Save");
    EXPECT_TRUE(app.shows("Key files: must be a local path, not a network path"));
    // This takes out the network path, the first of the two; the local key stays and is the one
    // stored.
    app.click("Remove");
    app.click("Save");
    EXPECT_THAT(home.stored_profiles().folder_settings,
                ElementsAre(config::FolderSettings{"work", "deploy", {key}, settings.appearance.background}));

    // The settings go back to their defaults, so an opacity of 55 in the profile's new background
    // can come only from the folder.
    save_settings(app.state(), app.window().id(), {});
    context_choice(app, WEB_ROW, {"Edit..."});
    EXPECT_TRUE(app.shows("None: the folder's key files are used (" + display_path(key) + ")."));
    EXPECT_TRUE(app.shows("Without its own, the folder's background is used."));
    app.click("Use this profile's own background");
    app.click("Save");
    EXPECT_EQ(home.stored_profiles().profiles.at(1).background, settings.appearance.background);
}

void import_file(TestApp& app, const Path& file) {
    app.file_dialogs.will_pick(file);
    app.choose("File(F)", "Import settings and profiles...");
}

TEST(ImportReview, ShowsTheRisksAndReplacesTheSettingsOnlyWhenAsked) {
    const HomeWithProfiles home;
    config::AppConfig risky;
    risky.clipboard.osc52_write = true;
    // "gateway" has the path of a sample profile with another host, so it must be skipped.
    // "legacy" is new and carries the options that the dialog has to point out.
    const config::ProfileList incoming{
        .profiles = {{.name = "gateway", .host = "elsewhere"},
                     {.name = "legacy",
                      .folder = "lab",
                      .host = "old",
                      .identity_files = {"a", "b"},
                      .compat_mode = true,
                      .forwards = {{.bind_address = "0.0.0.0", .target_host = "h", .target_port = 1}}}}};
    const Path file = home / "export.toml";
    ASSERT_TRUE(config::write_export_file(file, risky, incoming));
    TestApp app(home);

    import_file(app, file);
    for (const char* line : {"- the server may write to your clipboard", "lab/legacy    old",
                             "compatibility mode on", "forwards listening beyond this computer",
                             "key files: a, b", "gateway    elsewhere", "Check the marked profiles"})
        EXPECT_TRUE(app.shows(line)) << line;
    // The tick is given up with the dialog. If it carried over to the next import, that one would
    // replace the settings as well, and the check for default settings below would fail.
    app.click("Replace the current settings with the imported ones");
    app.press(ui::Key::Escape);
    EXPECT_EQ(home.stored_profiles(), sample_profiles());

    import_file(app, file);
    app.click("Import");
    EXPECT_TRUE(app.shows("Imported 1 profile(s)."));
    EXPECT_EQ(home.stored_profiles().profiles.front(), sample_profiles().profiles.front());
    EXPECT_EQ(home.stored_profiles().profiles.back(), incoming.profiles.back());
    EXPECT_EQ(home.stored_config(), config::AppConfig{});

    import_file(app, file);
    EXPECT_TRUE(app.shows("No profiles to add."));
    app.click("Replace the current settings with the imported ones");
    app.click("Import");
    EXPECT_EQ(home.stored_config(), risky);

    import_file(app, file);
    EXPECT_TRUE(app.shows("The imported settings are the same as the current ones."));
    app.click("Cancel");
    import_file(app, home / "missing.toml");
    EXPECT_TRUE(app.shows("The file cannot be imported: "));
}

TEST(ImportReview, WritesNeitherFileWhenOneWouldBeRefused) {
    const HomeWithProfiles home;
    // Replacing the settings is bound to fail, as the file does not parse, while the profiles
    // alone could be saved. With both asked for, the profiles must not be written either; the
    // second import, without the settings, goes through.
    testing::write_file(home.config_dir() / "config.toml", "not settings");
    const Path file = home / "export.toml";
    ASSERT_TRUE(config::write_export_file(file, {.terminal = {.columns = 100}},
                                          {.profiles = {{.name = "new", .host = "h"}}}));
    TestApp app(home);

    import_file(app, file);
    app.click("Replace the current settings with the imported ones");
    app.click("Import");
    EXPECT_TRUE(app.shows("Nothing was imported: refusing to overwrite"));
    EXPECT_EQ(home.stored_profiles(), sample_profiles());
    EXPECT_EQ(testing::read_file(home.config_dir() / "config.toml"), "not settings");

    app.click("Close");
    import_file(app, file);
    app.click("Import");
    EXPECT_TRUE(app.shows("Imported 1 profile(s)."));
}

}  // namespace
}  // namespace brisvane::app

/*
 * Works the settings dialog as a user does, by labels, and compares the outcome with the file on
 * disk and with the state of the running app. Edits made on different pages collect in one form,
 * and Save checks and stores them together, while Escape or Cancel drops them. The cases also
 * cover what a save sets off beyond the file: notices in the launcher, a new language for menus
 * and titles, and registration for system notifications. Where a label occurs more than once on a
 * page, an index counted from 0 picks the control.
 */
#include <filesystem>

#include <gmock/gmock.h>

#include "test_app.hpp"

namespace brisvane::app {
namespace {

using config::AuthMethod;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

void open_settings(TestApp& app, const char* page = "General") {
    app.choose("File(F)", "Settings...");
    app.click(page);
}

// Tab takes the focus out of the field, which completes the entry. Numbers outside the field's
// range are moved to the nearest limit, as the cases below rely on.
void enter_number(TestApp& app, const char* field, std::string_view number) {
    app.fill(field, number);
    app.press(ui::Key::Tab);
}

TEST(SettingsWindow, SavesWhatEachPageEditsAndKeepsTheRest) {
    const TestHome home;
    // No step below touches the unknown key or osc52_write. The other entries differ from the
    // defaults, so that the order of the methods and the reset of the recording folder can be
    // seen.
    testing::write_file(home.config_dir() / "config.toml", R"(format_version = 1
from_a_newer_version = 7
[clipboard]
osc52_write = true
[auth]
methods = ["password", "agent"]
[recording]
directory = "old"
)");
    // Starts from what is stored, and is then changed by hand along with each edit in the dialog.
    // A setting that the dialog altered unasked would therefore show up as a difference at the
    // end.
    config::AppConfig expected = home.stored_config();
    TestApp app(home);

    open_settings(app);
    app.click("Alt+letter (the server does not get Alt+F, Alt+E, Alt+C, Alt+T, Alt+W and Alt+H)");
    expected.keyboard.menu_keys = config::MenuKeys::AltLetter;
    // 9999 is above the range and ends as its upper limit, 3600 seconds.
    enter_number(app, "Close a finished transfer's notice after", "9999");
    expected.notifications.transfer_notice_seconds = 3600;
    app.click("Open the windows and tabs of the last session again");
    expected.startup.restore_workspace = false;

    app.click("Connection");
    // The allowed methods come first in their stored order, password before agent, and those not
    // allowed follow.
    EXPECT_THAT(app.labels(ui::Role::Checkbox),
                ElementsAre("Password", "SSH agent", "Key files", "Keyboard-interactive (one-time codes)"));
    // The first row cannot move up, nor the last of the four rows down.
    EXPECT_FALSE(app.get({"Up", 0}).enabled);
    EXPECT_FALSE(app.get({"Down", 3}).enabled);
    // Allowing key files gives password, agent, key files. Moving row 0 down gives agent,
    // password, key files, and moving row 2 up gives agent, key files, password.
    app.click("Key files");
    app.click({"Down", 0});
    app.click({"Up", 2});
    expected.auth.methods = {AuthMethod::Agent, AuthMethod::PublicKey, AuthMethod::Password};

    app.click("Font");
    enter_number(app, "Size", "16.5");
    expected.font.size = 16.5F;

    app.click("Terminal");
    // One column is below the range and is raised to 10; the other two numbers are stored as
    // typed.
    enter_number(app, "Columns", "1");
    enter_number(app, "Rows", "50");
    enter_number(app, "Scrollback lines", "500");
    app.choose("Colour scheme", "light");
    expected.terminal = {10, 50, 500};
    expected.colors.scheme = "light";

    app.click("Appearance");
    app.click("Allow transparent windows");
    EXPECT_TRUE(app.shows("This change takes effect when brisvane is restarted."));
    // The opacity cannot be set yet, because the switch just clicked only works after a restart.
    EXPECT_FALSE(app.get("Opacity (active window)").enabled);
    expected.appearance.transparent_windows = true;

    app.click("Logs and recordings");
    // Index 0 belongs to the logs and index 1 to the recordings. The logs have no folder of their
    // own yet, so there is nothing to reset.
    EXPECT_FALSE(app.get({"Use default", 0}).enabled);
    app.file_dialogs.will_pick(home / "ログ");
    app.click({"Choose...", 0});
    // The box has to be ticked while the format is still text, since raw output disables it. Its
    // value is kept all the same, which is why timestamps is expected to be true with the raw
    // format.
    app.click("Time at the start of each line (text format)");
    app.click("Raw bytes");
    EXPECT_FALSE(app.get("Time at the start of each line (text format)").enabled);
    app.click({"Use default", 1});
    app.fill({"File name", 1}, "{host}.rec");
    expected.logging = {.directory = home / "ログ", .format = config::LogFormat::Raw, .timestamps = true};
    // Leaving out the directory expects the default one: "Use default" must have removed "old".
    expected.recording = {.file_name = "{host}.rec"};

    app.click("Save");
    EXPECT_FALSE(app.window_state().dialog) << app.describe_window();
    // The first check reads the file back from disk, the second shows that the running app has
    // taken over the same settings.
    EXPECT_EQ(config::serialize_config_file(home.stored_config()), config::serialize_config_file(expected));
    EXPECT_TRUE(app.state().config == expected);
}

TEST(SettingsWindow, OffersInstalledFontsAndEachFallbackOnce) {
    const TestHome home;
    // The stored family is not among the installed ones, yet the dialog must show it instead of
    // silently choosing another.
    home.write(config::AppConfig{.font = {.family = "Gone", .fallback = {"Serif"}}});
    TestApp app(home);
    // Fixed lists make the menus the same on every machine.
    app.state().font_families = {.all = {"Mono", "Sans", "Serif"}, .monospace = {"Mono"}};

    open_settings(app, "Font");
    EXPECT_EQ(app.get("Family").value, "Gone");
    app.click("Family");
    EXPECT_THAT(app.labels(ui::Role::MenuItem), ::testing::IsSupersetOf({"(platform default)", "Mono"}));
    // The family menu leaves out Sans because it is not monospace; the fallback menu below does
    // offer it.
    EXPECT_FALSE(app.find({"Sans", ui::Role::MenuItem}));
    app.click("Mono");
    app.click("Add a fallback font");
    // Serif is already a fallback, so it is not offered a second time.
    EXPECT_FALSE(app.find({"Serif", ui::Role::MenuItem}));
    app.click("Sans");
    // The list is now Serif, Sans. Removing row 0 leaves Sans and makes Serif available again, and
    // adding it puts it at the end: Sans, Serif.
    app.click({"Remove", 0});
    app.choose("Add a fallback font", "Serif");
    app.click("Save");

    EXPECT_EQ(home.stored_config().font.family, "Mono");
    EXPECT_THAT(home.stored_config().font.fallback, ElementsAre("Sans", "Serif"));
    // Mono exists only in the list set above, so it can be chosen but not loaded. The save still
    // succeeds, and the launcher names the font.
    EXPECT_THAT(app.window_state().launcher_notice.value_or(""),
                ::testing::HasSubstr("not found and are not used: Mono"));
}

TEST(SettingsWindow, ListsProblemsAndTurnsToTheFirstFaultyPage) {
    const TestHome home;
    // Password is the only allowed method, so a single click on it leaves none.
    home.write(config::AppConfig{.colors = {.scheme = "gone"}, .auth = {.methods = {AuthMethod::Password}}});
    const config::AppConfig before = home.stored_config();
    TestApp app(home);

    open_settings(app, "Connection");
    app.click("Password");
    app.click("Logs and recordings");
    app.fill({"File name", 0}, "{nothing}");
    app.click("Terminal");
    EXPECT_TRUE(app.shows("The colour scheme \"gone\" does not exist"));
    // Save is pressed on the Terminal page, whose unknown scheme does not block it. The dialog
    // must turn to Connection, which comes before the other faulty page.
    app.click("Save");
    EXPECT_TRUE(app.shows("auth.methods: must allow at least one authentication method"));
    EXPECT_TRUE(app.shows("logging.file_name: "));
    EXPECT_TRUE(app.get("Connection").selected);

    app.click("SSH agent");
    // Only one of the two faults is gone. The save is refused again, the bad file name stays in
    // its field, and nothing of the form is written, not even the mended part.
    app.click("Save");
    EXPECT_FALSE(app.shows("auth.methods"));
    EXPECT_EQ(app.get({"File name", 0}).value, "{nothing}");
    EXPECT_TRUE(home.stored_config() == before);

    // The unknown scheme is only a warning.
    app.fill({"File name", 0}, "a.log");
    app.click("Save");
    EXPECT_EQ(home.stored_config().logging.file_name, "a.log");
}

TEST(SettingsWindow, ChangesTheLanguageOnSaveAndNotOnEscape) {
    const TestHome home;
    TestApp app(home);
    open_settings(app);
    EXPECT_EQ(app.get({"Language", ui::Role::Combo}).value,
              "Automatic: the system's language (English (US))");
    app.choose({"Language", ui::Role::Combo}, "日本語");
    app.press(ui::Key::Escape);
    // The home starts without a settings file, so the file's absence shows that Escape wrote
    // nothing.
    EXPECT_FALSE(std::filesystem::exists(home.config_dir() / "config.toml"));

    open_settings(app);
    app.choose({"Language", ui::Role::Combo}, "日本語");
    app.click("Save");
    // The menu bar of the open window has changed already, without a restart.
    EXPECT_TRUE(app.find("ファイル(F)"));
    EXPECT_EQ(home.stored_config().language, config::Language::Ja);
}

TEST(SettingsWindow, ANewLanguageRenamesTheOpenSessions) {
    const TestHome home;
    TestApp app(home);
    // The connection to port 1 is meant to fail. The tab stays open with its title, and that is
    // all this case needs.
    app.open_tab(session::Destination{.host = testing::LOOPBACK, .port = 1, .user = "me"});
    app.wait_for("Cannot connect to 127.0.0.1:1: ");
    EXPECT_EQ(app.window().title(), "me@127.0.0.1 (port 1) - brisvane");

    open_settings(app);
    app.choose({"Language", ui::Role::Combo}, "日本語");
    app.click("Save");
    EXPECT_EQ(app.window().title(), "me@127.0.0.1、ポート 1 - brisvane");
}

TEST(SettingsWindow, RegistersForNotificationsOnlyWhileTheyAreOnAndSaysWhyItCannot) {
    constexpr const char* SWITCH =
        "Also notify through the system when a transfer finishes or fails while its window is not active";
    const TestHome home;
    TestApp app(home);
    app.notifier.refusal = "access denied";
    open_settings(app);
    app.click(SWITCH);
    app.click("Save");
    EXPECT_TRUE(app.shows("Cannot get the system ready for brisvane's notifications: access denied"));
    EXPECT_FALSE(app.notifier.registered);
    // The wish is stored even though the system refused the registration.
    EXPECT_TRUE(home.stored_config().notifications.os_notifications);

    app.notifier.refusal.reset();
    // The first save left the switch on, so the clicks of the three turns put it off, on and off
    // again.
    for (const bool on : {false, true, false}) {
        open_settings(app);
        app.click(SWITCH);
        app.click("Save");
        EXPECT_EQ(app.notifier.registered, on);
    }
}

TEST(SettingsWindow, CannotOverwriteAnUnreadableFile) {
    const TestHome home;
    testing::write_file(home.config_dir() / "config.toml", "not [ toml");
    TestApp app(home);
    open_settings(app);
    EXPECT_TRUE(app.shows("The settings file cannot be read, so it is not overwritten: "));
    // With Save disabled, Cancel is the way out used here, and the text that could not be parsed
    // stays on disk for the user to mend.
    EXPECT_FALSE(app.get("Save").enabled);
    app.click("Cancel");
    EXPECT_THAT(app.labels(ui::Role::Dialog), IsEmpty());
}

}  // namespace
}  // namespace brisvane::app

/*
 * Tests how settings files are read, how SettingsStore loads and saves them, and how background
 * copies are recognised and cleared away. Tests that touch the disk work in a TempDir of their
 * own. Most expectations go through `outcome` or `fails_with`, which turn a result into a text or
 * a yes or no. The store tests mix its methods with the free functions `load_config` and
 * `load_profiles`, which read the folder without asking the store.
 */
#include "brisvane/config/store.hpp"

#include "brisvane/config/backgrounds.hpp"
#include "brisvane/config/files.hpp"
#include "brisvane/testing/files.hpp"
#include "support.hpp"

namespace brisvane::config {
namespace {

using std::filesystem::exists;
using testing::read_file;
using testing::TempDir;
using testing::write_file;
using Refusing = ConfigError::RefusingToOverwrite;

// A profile named "web" outside any folder, on the default host of `profile_in`.
const ProfileList ONE_PROFILE{.profiles = {profile_in({}, "web")}};

TEST(SettingsFile, IsReadWholeWithinItsLimitAsUtf8) {
    const TempDir dir;
    const Path path = dir / "file";
    // Spaces are valid UTF-8, so just the size decides here. The limit itself is still accepted,
    // and one byte more is refused.
    write_file(path, std::string(MAX_SETTINGS_FILE_BYTES, ' '));
    EXPECT_EQ(read_settings_file(path).value().value().size(), MAX_SETTINGS_FILE_BYTES);
    write_file(path, std::string(MAX_SETTINGS_FILE_BYTES + 1, ' '));
    EXPECT_EQ(outcome(read_settings_file(path)), display_path(path) + ": file is larger than 16777216 bytes");
    // The byte 0xFF occurs nowhere in valid UTF-8.
    write_file(path, "\xFF");
    EXPECT_EQ(outcome(read_settings_file(path)), display_path(path) + ": file is not valid UTF-8");
    // A directory can be named but not read as a file, which has to come out as an Io error.
    EXPECT_TRUE(fails_with<ConfigError::Io>(read_settings_file(dir.path())));
}

TEST(SettingsStore, StartsFromNothingAndKeepsWhatItSaves) {
    const TempDir dir;
    const Path folder = dir / "brisvane" / "config";
    SettingsStore store(folder);
    // A folder that does not exist is no error; loading from it gives the defaults.
    EXPECT_EQ(store.load_config().value(), AppConfig{});
    EXPECT_EQ(store.load_profiles().value(), ProfileList{});
    // Invalid values must be refused before the folder is created, which the next line checks.
    EXPECT_TRUE(fails_with<ConfigError::InvalidValues>(store.save_config({.font = {.size = 1}})));
    EXPECT_FALSE(exists(folder));

    const AppConfig config{.colors = {"only a warning"}};
    const SavedWorkspace workspace{{{.maximized = true}}};
    // This is an ASSERT because the comparisons below call value() on what was saved.
    ASSERT_TRUE(store.save_config(config) && store.save_profiles(ONE_PROFILE) &&
                store.save_workspace(workspace));
    EXPECT_EQ(load_config(folder).value(), config);
    EXPECT_EQ(load_profiles(folder).value(), ONE_PROFILE);
    EXPECT_EQ(store.load_workspace().value(), workspace);

    // The second removal finds no file and still has to succeed.
    EXPECT_TRUE(store.remove_workspace() && store.remove_workspace());
    EXPECT_EQ(store.load_workspace().value(), SavedWorkspace{});
}

TEST(SettingsStore, LeavesAFileAloneThatCannotBeLoaded) {
    const TempDir dir;
    SettingsStore store(dir.path());
    // The files appear after the store was built and nothing is loaded, so each save has to look
    // at the existing file by itself.
    for (const auto name : {CONFIG_FILE_NAME, PROFILES_FILE_NAME, STATE_FILE_NAME})
        write_file(dir / name, "a = 1");

    const std::string path = display_path(dir / CONFIG_FILE_NAME);
    // The message wraps the reading error, so the path appears twice.
    EXPECT_EQ(outcome(store.save_config({})), "refusing to overwrite " + path +
                                                  ": the existing file could not be read (" + path +
                                                  ": `format_version` is missing)");
    EXPECT_TRUE(fails_with<Refusing>(store.save_profiles({})));
    EXPECT_TRUE(fails_with<Refusing>(store.save_workspace({})));
    for (const auto name : {CONFIG_FILE_NAME, PROFILES_FILE_NAME, STATE_FILE_NAME})
        EXPECT_EQ(read_file(dir / name), "a = 1");
}

TEST(SettingsStore, DoesNotWriteItsDefaultsOverAFileRepairedSinceStartUp) {
    const TempDir dir;
    SettingsStore store(dir.path());
    write_file(dir / CONFIG_FILE_NAME, "broken");
    write_file(dir / PROFILES_FILE_NAME, "broken");
    // After these failures the store has nothing from the files, and saving now would replace the
    // user's settings with defaults.
    ASSERT_FALSE(store.load_config() || store.load_profiles());

    // Both files are readable again, yet the earlier failure must still block the check and the
    // saves.
    write_file(dir / CONFIG_FILE_NAME, versioned(""));
    write_file(dir / PROFILES_FILE_NAME, serialize_profile_list(ONE_PROFILE).value());
    EXPECT_TRUE(fails_with<Refusing>(store.check_config({})));
    EXPECT_TRUE(fails_with<Refusing>(store.save_config({})));
    EXPECT_TRUE(fails_with<Refusing>(store.save_profiles({})));
    EXPECT_EQ(load_profiles(dir.path()).value(), ONE_PROFILE);

    // With the file gone there is nothing left to lose, so saving works again. The second save
    // then meets a file that the store wrote itself.
    std::filesystem::remove(dir / PROFILES_FILE_NAME);
    EXPECT_TRUE(store.save_profiles({}) && store.save_profiles(ONE_PROFILE));
    // The two problems are tracked apart: the config file was not removed, so its problem stays.
    EXPECT_TRUE(store.config_problem() && !store.profiles_problem());
}

TEST(SettingsStore, ChecksASaveWithoutWritingAnything) {
    const TempDir dir;
    const SettingsStore store(dir / "new");
    EXPECT_TRUE(store.check_config({}) && store.check_profiles(ONE_PROFILE));
    EXPECT_TRUE(fails_with<ConfigError::InvalidValues>(store.check_profiles({.profiles = {{.name = " "}}})));
    EXPECT_FALSE(std::filesystem::exists(dir / "new"));
}

TEST(SettingsStore, WithoutAFolderSaysWhy) {
    // A store can be built from an error in place of a folder, and its operations then return that
    // error.
    SettingsStore store(fail(ConfigError{ConfigError::NoConfigDir{}}));
    EXPECT_EQ(outcome(store.save_profiles({})),
              "could not determine the configuration directory for this user");
    EXPECT_TRUE(fails_with<ConfigError::NoConfigDir>(store.load_config()));
}

TEST(Backgrounds, RecognisesOnlyItsOwnCopies) {
    const std::string digest(32, 'a');
    // The path is compared in normalised form, and the stem may itself contain hyphens and dots.
    EXPECT_TRUE(in_backgrounds_dir("/c/", "/c/./backgrounds//a-b.c-" + digest + ".webp"));
    // In turn: an empty stem, an upper-case extension, a digest of 33 characters, an upper-case
    // digest character and a copy in a subfolder.
    for (const std::string& name : {"-" + digest + ".png", "a-" + digest + ".PNG", "a-" + digest + "a.png",
                                    "a-A" + digest.substr(1) + ".png", "deeper/a-" + digest + ".png"}) {
        EXPECT_FALSE(in_backgrounds_dir("/c", "/c/backgrounds/" + name)) << name;
    }
}

TEST(Backgrounds, RemovesOnlyCopiesThatNothingUses) {
    const TempDir dir;
    const auto copy = [&](const std::string& stem) {
        return backgrounds_dir(dir.path()) / (stem + "-" + std::string(32, '0') + ".png");
    };
    // Reasons to stay, in turn: named by the caller, named in the profiles file, a directory that
    // merely has a copy's name, and a name without a digest.
    const std::vector kept{copy("in_memory"), copy("stored"), copy("folder") / "inside",
                           backgrounds_dir(dir.path()) / "foreign.png"};
    for (const Path& path : kept) write_file(path, "");
    write_file(copy("unused"), "");

    // While the profiles cannot be read, nobody knows which copies they use, so even the unused
    // one must stay.
    write_file(dir / PROFILES_FILE_NAME, "broken");
    remove_unused_backgrounds(dir.path(), {});
    EXPECT_TRUE(exists(copy("unused")));

    const ProfileList stored{
        .folder_settings = {{.folder = "a", .background = Background{.image = copy("stored")}}}};
    write_file(dir / PROFILES_FILE_NAME, serialize_profile_list(stored).value());
    remove_unused_backgrounds(dir.path(), std::vector{copy("in_memory")});
    EXPECT_FALSE(exists(copy("unused")));
    for (const Path& path : kept) EXPECT_TRUE(exists(path)) << path;
}

}  // namespace
}  // namespace brisvane::config

/*
 * Writes settings and profiles into one export file, reads them back, and then checks the
 * comparisons made between imported data and what is already there. The file tests go through
 * write_export_file and read_export_file on disk, while parse_export_file takes the bad inputs as
 * text. The review tests need no file: they compare profiles or settings in memory and expect
 * exact lists of findings.
 */
#include "brisvane/config/export.hpp"

#include "brisvane/testing/files.hpp"
#include "support.hpp"

namespace brisvane::config {
namespace {

const std::string KIND = "kind = 'brisvane-export'\n";

TEST(Export, CarriesSettingsAndProfilesButNotTheViewState) {
    const testing::TempDir dir;
    const Path path = dir / DEFAULT_EXPORT_FILE_NAME;
    EXPECT_TRUE(fails_with<ConfigError::Io>(read_export_file(path)));
    // An invalid profile is refused before the file is created, as the next check confirms.
    EXPECT_TRUE(fails_with<ConfigError::InvalidValues>(write_export_file(path, {}, {.profiles = {{}}})));
    EXPECT_FALSE(std::filesystem::exists(path));

    const AppConfig config{.language = Language::Ja, .font = {.extra = {{"weight", {true}}}}};
    // The third list holds collapsed folders and the last one an unknown key; neither appears in
    // the file read back. Unknown keys inside the settings, like `weight` above, do travel along.
    const ProfileList list{{"a"}, {"a"}, {"a"}, {{"b", "ann"}}, {profile_in("b", "p")}, {{"stray", {true}}}};
    ASSERT_EQ(outcome(write_export_file(path, config, list)), "ok");
    EXPECT_EQ(read_export_file(path).value(),
              (ExportFile{"brisvane-export", {"a"}, {"a"}, config, list.folder_settings, list.profiles}));
    EXPECT_TRUE(testing::read_file(path).starts_with(
        "format_version = 1\nkind = \"brisvane-export\"\nfolders = [\"a\"]\nfolder_order = [\"a\"]\n\n"
        "[config]\nlanguage = \"ja\"\n\n[config.font]\n"));
}

// The kind is checked before the version: empty text lacks both and is told that it is no export
// file.
TEST(Export, ReportsBadInputWithThePathsOfTheStoredFiles) {
    EXPECT_EQ(outcome(parse_export_file("f", "")), "not a brisvane export file");
    EXPECT_EQ(outcome(parse_export_file("f", KIND)), "`format_version` is missing");
    // Issues in the settings are named as in the settings file, `font.size` without `config.` in
    // front, and come before those of the folders even if the folders stand first in the text.
    // `collapsed_folders` is not read at all, so its wrong type does no harm.
    expect_readings(parse_export_file,
                    {
                        {"kind = 'Brisvane-export'", "not a brisvane export file"},
                        {KIND, "missing field `config`"},
                        {KIND + "config.font = []",
                         "invalid type: sequence, expected struct FontConfig; in `config.font`"},
                        {KIND + "folders = ['']\nconfig.font.size = 1",
                         "2 invalid value(s); first: font.size: must be between 4 and 200"},
                        {KIND + "config = {}\nprofiles = [{ name = 'n', host = '' }]",
                         "1 invalid value(s); first: profiles[0].host: must not be empty"},
                        {KIND + "config = {}\ncollapsed_folders = 5", "ok"},
                    });
}

// Version 9 would be refused in a settings file. Here it neither fails the import nor stays behind
// as an unknown key, which would make the result differ from the defaults.
TEST(Export, AVersionInsideTheSettingsIsDropped) {
    EXPECT_EQ(parse_export_file("f", versioned(KIND + "config.format_version = 9")).value().config,
              AppConfig{});
}

TEST(ImportReview, MarksClashesAndRisksOfProfiles) {
    StoredProfile risky = profile_in({}, "DB");
    risky.compat_mode = true;
    risky.forwards = {{.bind_address = "[::1]"}, {ForwardKind::Remote, "*"}};
    StoredProfile safe = profile_in({}, "db");
    safe.forwards = {{.bind_address = "LOCALHOST"}};
    const std::vector imported{profile_in("a", "db"), safe, risky, safe};
    // Entry 0 clashes with the existing `db` in folder `a`. Entry 1 has no folder and is therefore
    // free, `DB` differs by case, and entry 3 clashes with entry 1, so just the later of two equal
    // imports is marked. `LOCALHOST` counts as loopback and raises no flag; the `*` of the risky
    // profile does.
    EXPECT_EQ(review_imported_profiles(imported, std::vector{profile_in("a", "db")}),
              (std::vector<ProfileReview>{{0, true}, {1}, {2, false, true, true}, {3, true}}));
}

TEST(ImportReview, NamesOnlyWhatTheSettingsAllowInAddition) {
    using enum ConfigChangeRisk;
    const AppConfig current{.auth = {{AuthMethod::Password, AuthMethod::Agent}}};
    // The clipboard limit is higher than the current one, but with clipboard writing off it
    // permits nothing new. Reordering the same sign-in methods adds none either.
    const AppConfig stricter{.images = {1, 1, 1},
                             .clipboard = {false, 100'000},
                             .auth = {{AuthMethod::Agent, AuthMethod::Password}}};
    EXPECT_TRUE(risky_config_changes(stricter, current).empty());

    const AppConfig looser{.images = {.max_session_bytes = 1 << 30}, .clipboard = {true, 100'000}};
    EXPECT_EQ(risky_config_changes(looser, current),
              (std::vector{ClipboardWriteEnabled, ClipboardLimitRaised, ImageLimitRaised, AuthMethodAdded}));
    EXPECT_TRUE(risky_config_changes(looser, looser).empty());
}

TEST(ImportReview, SettingsDifferInUnknownKeysButNotInThePathsSpelling) {
    EXPECT_FALSE(app_config_differs({.logging = {"/logs/"}}, {.logging = {"/logs"}}));
    EXPECT_TRUE(app_config_differs({.logging = {"/Logs"}}, {.logging = {"/logs"}}));
    EXPECT_TRUE(app_config_differs({.font = {.extra = {{"a", {1.0}}}}}, {.font = {.extra = {{"a", {2.0}}}}}));
}

}  // namespace
}  // namespace brisvane::config

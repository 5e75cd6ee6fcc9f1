/*
 * Opens the help pages from the menu of a running test app, then tries the lookup of the notices
 * and the splitting into lines without any window. The lookup takes the path of the program and
 * gives either the lines of the notices file or the reason why there are none. The components page
 * is built from that result, so one case hands it a failed lookup. The lookup cases put files into
 * a temporary folder around a program path that they never create.
 */
#include "settings/help_window.hpp"

#include <filesystem>

#include <gtest/gtest.h>

#include "test_app.hpp"

namespace brisvane::app {
namespace {

TEST(HelpWindow, OpensEachPageFromTheMenu) {
    const TestHome home;
    TestApp app(home);
    const std::pair<const char*, const char*> pages[] = {
        {"Keyboard shortcuts...", "Ctrl+Shift+C, Ctrl+Insert"},
        {"License agreement...", "権利者がまだ定めていません"},
        // From the file that the build puts beside the programs.
        {"Third-party notices...", "brisvane contains or uses the components listed here."},
        {"About brisvane...", "brisvane " BRISVANE_VERSION},
    };
    for (const auto& [entry, text] : pages) {
        app.choose("Help(H)", entry);
        EXPECT_TRUE(app.shows(text)) << app.describe_window();
        app.click("Close");
    }

    // The page comes up in Japanese and changes to the translation in place, so Escape has one
    // dialog to close.
    app.choose("Help(H)", "License agreement...");
    app.click("English translation");
    EXPECT_TRUE(app.shows("has not yet set terms"));
    app.press(ui::Key::Escape);
    EXPECT_FALSE(app.window_state().dialog);
}

TEST(HelpWindow, ListsTheComponentsWhenTheNoticesAreMissing) {
    // With no program path the lookup has no place to search and yields its error; the page must
    // then give the reason and still list the components with their licenses.
    HelpPage page{HelpPage::Notices{third_party_notices(std::nullopt)}};
    ui::testing::Driver driver([&](ui::Ui& ui) { help_window(ui, page); });
    EXPECT_TRUE(driver.shows("THIRD-PARTY-NOTICES.txt was not found"));
    EXPECT_TRUE(driver.shows("  (LGPL-2.1-or-later)  https://www.libssh.org"));
}

// For bin/program the places are bin, then share/brisvane, then Resources, the last two beside
// bin. The files are added from the last place to the first, so each new one must win over those
// already there.
TEST(Notices, AreTheFirstRegularFileAmongThePlaces) {
    const testing::TempDir root;
    const auto first_line = [&] {
        return std::string(third_party_notices(root / "bin/program").value().lines[0]);
    };
    testing::write_file(root / "Resources/THIRD-PARTY-NOTICES.txt", "resources");
    // A folder with the right name in the first place must be passed over, which a mere check for
    // existence would not do.
    std::filesystem::create_directories(root / "bin/THIRD-PARTY-NOTICES.txt");
    EXPECT_EQ(first_line(), "resources");
    testing::write_file(root / "share/brisvane/THIRD-PARTY-NOTICES.txt", "share");
    EXPECT_EQ(first_line(), "share");
    // The folder has to go before a file can be written at the same path.
    std::filesystem::remove(root / "bin/THIRD-PARTY-NOTICES.txt");
    testing::write_file(root / "bin/THIRD-PARTY-NOTICES.txt", "beside");
    EXPECT_EQ(first_line(), "beside");
}

TEST(Notices, AreReadUpToTheLimit) {
    const testing::TempDir root;
    // The limit itself is still allowed; one byte more refuses the whole file instead of cutting
    // it short.
    testing::write_file(root / "THIRD-PARTY-NOTICES.txt", std::string(MAX_NOTICES_BYTES, 'x'));
    EXPECT_TRUE(third_party_notices(root / "program"));
    testing::write_file(root / "THIRD-PARTY-NOTICES.txt", std::string(MAX_NOTICES_BYTES + 1, 'x'));
    const NoticesText refused = third_party_notices(root / "program");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "THIRD-PARTY-NOTICES.txt could not be read: the file is too large");
}

TEST(TextLines, KeepEmptyLinesAndNothingHarmful) {
    // The first line loses its \r\n, the lone \n gives the empty line, the escape character is
    // dropped and the invalid byte 0xFF becomes U+FFFD. The newline at the end starts no fourth
    // line.
    const TextLines lines("one\r\n\n\x1B\xFFtwo\n");
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0], "one");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "\uFFFDtwo");
}

}  // namespace
}  // namespace brisvane::app

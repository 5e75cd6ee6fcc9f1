#include <gtest/gtest.h>

#include "brisvane/record/log_file.hpp"
#include "brisvane/record/text_log.hpp"
#include "brisvane/testing/files.hpp"

namespace brisvane::record {
namespace {

constexpr platform::LocalTime TIME{2026, 3, 4, 5, 6, 7, 8};

TEST(FileName, ExpandsToAPlainNameOrSaysWhyNot) {
    const struct {
        std::string name_template, profile, expected;
    } cases[] = {
        {"{profile}_{host}_{date}_{time}.log", "本番", "本番___1_20260304_050607.log"},
        {"{profile}.log", "../..\\a*\n", ".._.._a__.log"},
        {"{profile}", "..", "._"},
        {"{profile}.log", "con", "_con.log"},
        {"{profile}", "{host}", "{host}"},
        {"{profile}", std::string(200, 'x'), std::string(200, 'x')},
        {"{profile}", std::string(201, 'x'), "the file name is longer than 200 bytes"},
        {"{profile} ", "", "the file name is empty"},
        {"{user}", "", "unknown placeholder {user} in the file name"},
        {"a{date", "", "a { in the file name is not closed"},
        {"../x", "", "the file name may not contain '/'"},
        {"a\\b", "", "the file name may not contain '\\\\'"},
        {"a\tb", "", "the file name may not contain '\\t'"},
    };
    for (const auto& [name_template, profile, expected] : cases) {
        const auto name = expand_file_name_template(name_template, {profile, "::1", TIME});
        EXPECT_EQ(name ? *name : describe(name.error()), expected);
    }
}

TEST(LogFile, NeverTouchesAFileThatExists) {
    const testing::TempDir home;
    for (const char* name : {"a.b.log", "a.b-2.log", "a.b-3.log"}) {
        LogFile log = LogFile::create(home / "new/logs", "a.b.log", {}).value();
        EXPECT_EQ(log.path().filename(), name);
        EXPECT_TRUE(log.write(bytes_of(name)));
        EXPECT_EQ(testing::read_file(log.path()), name);
        EXPECT_TRUE(log.finish());
    }
    EXPECT_EQ(testing::read_file(home / "new/logs/a.b.log"), "a.b.log");

    const Path not_a_folder = home / "new/logs/a.b.log";
    const std::string error = describe(LogFile::create(not_a_folder, "x", {}).error());
    EXPECT_TRUE(error.starts_with("could not create " + display_path(not_a_folder / "x") + ": ")) << error;
}

TEST(TextLog, KeepsOnlyTheTextWhereverTheOutputIsCut) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"a\tb\r\n\x07\x7F日本", "a\tb\n日本"},
        {"\x1B[31;1mred\x1B[m\x1B(B\x1B"
         "7.",
         "red."},
        {"\x1B]0;title\n\x07x\x1B]0;title\x1B\\y", "xy"},
        {"\x1BP1;2qdata\x9Cx\x1BP1<q\x9Chidden\x1B\\y\x1B_hidden\x07\x18z", "xyz"},
        {"\x1B[3\n1mx", "\nx"},
        {"\x9B|\xC2\x9B|\xFF|\xE6\x97\x1B[m|", "||\uFFFD|\uFFFD|"},
    };
    for (const auto& [output, text] : cases) {
        for (std::size_t cut = 0; cut < output.size(); ++cut) {
            TextLogWriter writer(false);
            const std::string first = writer.filter(bytes_of(output.substr(0, cut)), TIME);
            EXPECT_EQ(first + writer.filter(bytes_of(output.substr(cut)), TIME), text) << "cut at " << cut;
        }
    }
}

TEST(TextLog, StampsEachLineWhenItBegins) {
    TextLogWriter writer(true);
    EXPECT_EQ(writer.filter(bytes_of("\r\nab"), TIME),
              "[2026-03-04 05:06:07.008] \n[2026-03-04 05:06:07.008] ab");
    EXPECT_EQ(writer.filter(bytes_of("c\r\n\x1B[m"), {}), "c\n");
    EXPECT_EQ(writer.filter(bytes_of("d"), {}), "[1970-01-01 00:00:00.000] d");
}

}  // namespace
}  // namespace brisvane::record

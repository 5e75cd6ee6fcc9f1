/*
 * Checks how names from a server are shown, which of them may become local files, and how paths
 * are joined and shortened. The functions keep no state, so the tests are mostly tables of input
 * and expected result. Escaping affects display alone, while the name check returns an accepted
 * name unchanged or the one problem found. Choosing a copy's target builds on these rules, since
 * it takes the last part of the source path.
 */
#include "brisvane/ssh/sftp/names.hpp"

#include <gtest/gtest.h>

#include "brisvane/ssh/sftp/transfer.hpp"

namespace brisvane::ssh {
namespace {

TEST(SftpNames, ShowsOnlyWhatCanBeSeen) {
    const std::string letters(1020, 'a');
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"日本語 a.txt", "日本語 a.txt"},
        {"a\\b", "a\\\\b"},
        {"\x1b[2J\n", "\\u{1b}[2J\\u{a}"},
        {"\u0085\u00ad\u200b\u2028\u202e\u2060\ufeff",
         "\\u{85}\\u{ad}\\u{200b}\\u{2028}\\u{202e}\\u{2060}\\u{feff}"},
        {"f\x80o\xe3\x81", "f\\x80o\\xe3\\x81"},
        {letters + "éééé", letters + "éééé"},
        {letters + "ééééé", letters + "éééé…"},
        {letters + "\x1b", letters + "…"},
    };
    for (const auto& [name, shown] : cases) EXPECT_EQ(escape_remote_name(name), shown);
}

TEST(SftpNames, ShowsALocalPathWithItsOwnSeparators) {
    const Path path = Path("folder") / "a\x1b.txt";
    // On Windows a backslash separates folders and is shown as it is; elsewhere it is part of a
    // name and gets doubled.
    if constexpr (Path::preferred_separator == '\\') {
        EXPECT_EQ(escape_local_path(path), "folder\\a\\u{1b}.txt");
        EXPECT_EQ(escape_local_path(Path("C:\\Users\\me")), "C:\\Users\\me");
    } else {
        EXPECT_EQ(escape_local_path(path), "folder/a\\u{1b}.txt");
        EXPECT_EQ(escape_local_path(Path("a\\b")), "a\\\\b");
    }
}

TEST(SftpNames, RefusesWhatNoLocalFileCanBeCalled) {
    using enum LocalNameProblem;
    // Some names break several rules, which fixes the order of the checks: "con." counts as a
    // trailing dot, not a device, and 256 invalid bytes count as too long. The explicit length 3
    // keeps the text after the NUL, where a plain literal would end at "a".
    const std::pair<LocalNameProblem, std::vector<std::string>> refused[] = {
        {Empty, {""}},
        {DotOrDotDot, {".", ".."}},
        {NotUtf8, {"a\xff", "\xc0\xaf"}},
        {PathSeparator, {"../x", "a\\b", "c:x", "a:stream"}},
        {ControlCharacter, {std::string("a\0b", 3), "a\x7f", "a\u009b"}},
        {BidiCharacter, {"a\u202etxt.exe", "a\u2066"}},
        {WindowsForbiddenCharacter, {"a<", "a>", "a|", "a?", "a*", "a\""}},
        {WindowsDeviceName, {"con.txt", "Con .log", "LPT1", "com0", "COM²", "CONIN$.x", "nul.tar.gz"}},
        {TrailingDotOrSpace, {"a.", "a ", "con.", "..."}},
        {TooLong, {std::string(256, 'a'), std::string(256, '\xff')}},
    };
    for (const auto& [problem, names] : refused) {
        for (const std::string& name : names) EXPECT_EQ(check_local_name(name), fail(problem)) << name;
    }
    const std::string longest(255, 'a');
    // Near misses of the device names: two digits, no digit, or "con" as the extension only. Using
    // `c_str()` gives the list a single element type.
    for (const std::string_view name :
         {"COM10", "com", "CONX", "aux_file", ".con", "a\u200b", longest.c_str()}) {
        EXPECT_EQ(check_local_name(name), name);
    }
}

TEST(SftpNames, JoinsAndShortensPaths) {
    EXPECT_EQ(join_remote_path("", "a"), "a");
    EXPECT_EQ(join_remote_path("/", "a"), "/a");
    EXPECT_EQ(join_remote_path("/x", "a"), "/x/a");
    EXPECT_EQ(remote_parent_folder("/a/b//"), "/a");
    EXPECT_EQ(remote_parent_folder("/a"), "/");
    EXPECT_EQ(remote_parent_folder("/"), "/");
    EXPECT_EQ(remote_parent_folder("a"), std::nullopt);
    // A string is treated as a remote path and a Path as a local one. Where no usable last name
    // remains, as in "//" or "a/..", the whole path is shown.
    EXPECT_EQ(transfer_display_name(std::string("/srv/da\tta//")), "da\\u{9}ta");
    EXPECT_EQ(transfer_display_name(std::string("//")), "//");
    EXPECT_EQ(transfer_display_name(Path("a/b/./")), "b");
    EXPECT_EQ(transfer_display_name(Path("a/..")), "a/..");
}

TEST(SftpNames, PutsACopyUnderTheNameOfItsSource) {
    EXPECT_EQ(download_target("/srv/logs/", "here").value(), Path("here") / "logs");
    EXPECT_EQ(describe(download_target("/", "here").error()), "/: has no file name to copy under");
    // The name ".." must be refused, because joined to "here" it would lead out of that folder.
    EXPECT_EQ(describe(download_target("/a/..", "here").error()),
              "/a/..: the name cannot be used for a local file");
    EXPECT_EQ(upload_target("a/logs/", "/srv").value(), "/srv/logs");
    EXPECT_EQ(describe(upload_target("..", "/srv").error()), "..: has no file name to copy under");
}

}  // namespace
}  // namespace brisvane::ssh

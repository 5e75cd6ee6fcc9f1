/*
 * Covers what holds on POSIX systems only: pipes and devices, links and permission bits, paths
 * that begin with a slash, and folders and language taken from environment variables. Real pipes,
 * links and device files are used, so several tests would hang if the code opened or read them
 * carelessly.
 */
#include "brisvane/testing/files.hpp"

#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "brisvane/base/scope_exit.hpp"
#include "brisvane/platform/environment.hpp"
#include "brisvane/platform/file.hpp"
#include "brisvane/platform/paths.hpp"
#include "brisvane/platform/user_folders.hpp"

namespace brisvane::platform {
namespace {

// The result must be kept in a named variable, or the old value returns at once. A variable that
// was not set before ends up empty. `name` is held as a pointer and must outlive the guard, as a
// literal does.
auto set_variable(const char* name, const char* value) {
    const std::string before = environment_variable(name).value_or("");
    ::setenv(name, value, 1);
    return ScopeExit([=] { ::setenv(name, before.c_str(), 1); });
}

TEST(Posix, APipeOrADeviceIsNoFileToRead) {
    const testing::TempDir dir;
    const Path pipe = dir / "known_hosts";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Nobody writes to this pipe, so an ordinary blocking open would never return.
    EXPECT_EQ(read_whole_file(pipe, 5).error(),
              (IoError{IoErrorKind::InvalidInput, "it is not a regular file"}));
}

TEST(Posix, AStreamMayBeAPipeOrADeviceButNoFolder) {
    const testing::TempDir dir;
    const Path pipe = dir / "recording";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe for writing waits for a reader, hence the thread. Its temporary `File` closes
    // after the write, which gives the reader its end of file. The thread is joined before `pipe`
    // and `dir` go.
    std::jthread writer([&] { File::open_for_appending(pipe).value().write_all(bytes_of("abc")).value(); });
    EXPECT_EQ(File::open_stream(pipe).value().read_to_end(5).value(), "abc");
    EXPECT_EQ(File::open_stream("/dev/null").value().read_to_end(5).value(), "");
    EXPECT_EQ(File::open_stream(dir.path()).error(),
              (IoError{IoErrorKind::IsADirectory, "it is a folder, not a file"}));
}

TEST(Posix, OnlyASlashBeginsAnAbsolutePath) {
    EXPECT_TRUE(is_absolute_path("//server/share"));
    EXPECT_EQ(below_root("/a/b"), "a/b");
    // Backslashes and drive letters are ordinary characters in names here, so these paths are
    // relative and have no root to remove.
    for (const char* path : {R"(\\server\share\a)", R"(\\?\C:\a)", "C:/a"}) {
        EXPECT_FALSE(is_absolute_path(path)) << path;
        EXPECT_EQ(below_root(path), path);
    }
}

TEST(Posix, FoldersAndLanguageFollowTheEnvironment) {
    const auto home = set_variable("HOME", "/home/ann");
    const auto config = set_variable("XDG_CONFIG_HOME", "/etc/ann");
    // A relative folder is not accepted, so the data folder falls back to `.local/share` under
    // `HOME`.
    const auto data = set_variable("XDG_DATA_HOME", "relative");
    EXPECT_EQ(project_dirs().value().config_dir, "/etc/ann/brisvane/config");
    EXPECT_EQ(project_dirs().value().data_dir, "/home/ann/.local/share/brisvane/data");

    // An empty `LC_ALL` counts as not set; `LC_MESSAGES` is next and wins over `LANG`.
    const auto all = set_variable("LC_ALL", "");
    const auto messages = set_variable("LC_MESSAGES", "ja_JP.UTF-8");
    const auto lang = set_variable("LANG", "C");
    EXPECT_EQ(system_ui_language(), "ja_JP.UTF-8");
}

TEST(Posix, TellsLinksDevicesAndModesApart) {
    const testing::TempDir dir;
    ASSERT_TRUE(File::create_new(dir / "key", Access::OwnerOnly));
    // The target is relative to the folder of the link, not to the working directory.
    std::filesystem::create_symlink("key", dir / "link");
    EXPECT_EQ(link_metadata(dir / "link").value().kind, FileKind::Link);
    EXPECT_EQ(metadata(dir / "link").value().kind, FileKind::File);
    EXPECT_EQ(metadata(dir / "link").value().mode, 0600U);
    EXPECT_TRUE(File::open_for_reading(dir / "link"));
    EXPECT_TRUE(File::open_for_reading(dir / "key", AtLink::Refuse));
    // A link to a folder has to be reported as a link, not as the folder behind it.
    std::filesystem::create_directory_symlink("/", dir / "root");
    for (const char* link : {"link", "root"}) {
        const IoError refused = File::open_for_reading(dir / link, AtLink::Refuse).error();
        EXPECT_EQ(refused, (IoError{IoErrorKind::InvalidInput, "it is a symbolic link"}));
        EXPECT_EQ(kind_found_instead(refused), FileKind::Link);
    }

    // 0640 lets the group read but not write, which separates the two questions.
    std::filesystem::permissions(dir / "key", std::filesystem::perms{0640});
    EXPECT_TRUE(metadata(dir / "key").value().accessible_by_others());
    EXPECT_FALSE(metadata(dir / "key").value().writable_by_others());

    EXPECT_EQ(metadata("/dev/zero").value().kind, FileKind::Other);
    // `/dev/zero` never ends, so the refusal has to come from its kind and not from reaching a
    // size.
    EXPECT_EQ(read_whole_file("/dev/zero", 100'000).error().message, "it is not a regular file");
    EXPECT_EQ(kind_found_instead(File::open_for_reading("/dev/zero", AtLink::Refuse).error()),
              FileKind::Other);
    // `/dev/full` opens normally and fails each write as a full disk would.
    EXPECT_EQ(File::open_for_appending("/dev/full").value().write_all(bytes_of("x")).error().kind,
              IoErrorKind::StorageFull);
}

}  // namespace
}  // namespace brisvane::platform

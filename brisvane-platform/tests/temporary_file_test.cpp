#include "brisvane/platform/temporary_file.hpp"

#include <algorithm>
#include <chrono>

#include <gtest/gtest.h>

#include "brisvane/base/scope_exit.hpp"
#include "brisvane/testing/files.hpp"

namespace brisvane::platform {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

TEST(TemporaryFile, IsRemovedUnlessCommittedAndSparesATargetThatAppeared) {
    const TempDir dir;
    {
        auto partial = TemporaryFile::create_beside(dir / "target", ".brisvane-", ".part").value();
        ASSERT_TRUE(partial.file().write_all(bytes_of("new")));
        const std::string name = display_path(list_folder(dir.path()).value().at(0));
        EXPECT_TRUE(name.size() == 21 && name.starts_with(".brisvane-") && name.ends_with(".part")) << name;

        write_file(dir / "target", "old");
        EXPECT_EQ(partial.commit(IfExists::Fail).error().kind, IoErrorKind::AlreadyExists);
    }
    EXPECT_EQ(list_folder(dir.path()).value(), std::vector<Path>{"target"});
    EXPECT_EQ(read_file(dir / "target"), "old");
}

TEST(WriteAtomically, CreatesAndReplacesAlsoByBareName) {
    const TempDir dir;
    const ScopeExit go_back(
        [before = std::filesystem::current_path()] { std::filesystem::current_path(before); });
    std::filesystem::current_path(dir.path());

    ASSERT_TRUE(write_atomically("config.toml", bytes_of("first")));
    EXPECT_EQ(read_file(dir / "config.toml"), "first");
    ASSERT_TRUE(write_atomically(dir / "config.toml", {}));
    EXPECT_EQ(read_file(dir / "config.toml"), "");
    EXPECT_EQ(list_folder(dir.path()).value(), std::vector<Path>{"config.toml"});
    EXPECT_FALSE(metadata(dir / "config.toml").value().accessible_by_others());
}

TEST(WriteAtomically, NamesWhatFailedAndLeavesNothingBehind) {
    const TempDir dir;
    const auto no_folder = write_atomically(dir / "missing" / "config.toml", bytes_of("x")).error();
    EXPECT_EQ(no_folder.path, dir / "missing");
    EXPECT_EQ(no_folder.error.kind, IoErrorKind::NotFound);
    EXPECT_TRUE(no_folder.error.message.contains(") at path \"")) << describe(no_folder);
    EXPECT_TRUE(no_folder.error.message.contains(".config.toml.")) << describe(no_folder);

    write_file(dir / "folder" / "inside", "");
    EXPECT_EQ(write_atomically(dir / "folder", bytes_of("x")).error().path, dir / "folder");
    EXPECT_EQ(list_folder(dir.path()).value(), std::vector<Path>{"folder"});
}

TEST(WriteAtomically, RemovesWhatEarlierWritesLeftButNotAWriteInProgress) {
    const TempDir dir;
    const auto an_hour_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    const auto leave = [&](const std::string& name, bool old) {
        write_file(dir / name, "left");
        if (old) std::filesystem::last_write_time(dir.path() / name, an_hour_ago);
    };
    // Cut short long ago, and in progress: only the first is gone.
    leave(".profiles.toml.aB3xY9.tmp", true);
    leave(".profiles.toml.Qq0000.tmp", false);
    // Not of its own naming, or of another file.
    leave(".profiles.toml.aB3x-9.tmp", true);
    leave(".profiles.toml.aB3xY9Z.tmp", true);
    leave("profiles.toml.aB3xY9.tmp", true);
    leave(".config.toml.aB3xY9.tmp", true);

    ASSERT_TRUE(write_atomically(dir / "profiles.toml", bytes_of("new")));
    std::vector<Path> left = list_folder(dir.path()).value();
    std::ranges::sort(left);
    EXPECT_EQ(left, (std::vector<Path>{".config.toml.aB3xY9.tmp", ".profiles.toml.Qq0000.tmp",
                                       ".profiles.toml.aB3x-9.tmp", ".profiles.toml.aB3xY9Z.tmp",
                                       "profiles.toml", "profiles.toml.aB3xY9.tmp"}));

    remove_abandoned_writes(dir / "config.toml", std::chrono::minutes(30));
    remove_abandoned_writes(dir / "profiles.toml", std::chrono::hours(2));
    EXPECT_EQ(list_folder(dir.path()).value().size(), left.size() - 1);
    EXPECT_FALSE(metadata(dir / ".config.toml.aB3xY9.tmp"));
}

}  // namespace
}  // namespace brisvane::platform

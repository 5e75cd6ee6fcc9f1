/*
 * Follows files that are first written under a temporary name and then renamed to their target, in
 * a fresh folder for each test. The tests look at the folder's listing as well as at the result,
 * because a leftover temporary file shows only there. The last test builds leftovers by hand and
 * checks which of them a later write or an explicit clean-up takes away.
 */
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
        // The inner block sets the lifetime: the temporary file is still there for the listing
        // below and must be gone once the block ends without a successful commit.
        auto partial = TemporaryFile::create_beside(dir / "target", ".brisvane-", ".part").value();
        ASSERT_TRUE(partial.file().write_all(bytes_of("new")));
        const std::string name = display_path(list_folder(dir.path()).value().at(0));
        // The prefix has 10 characters and the suffix 5, so a length of 21 leaves 6 for the part
        // that varies.
        EXPECT_TRUE(name.size() == 21 && name.starts_with(".brisvane-") && name.ends_with(".part")) << name;

        // The target appears only after the temporary file was made, so a check at creation could
        // not see it; commit() itself has to refuse.
        write_file(dir / "target", "old");
        EXPECT_EQ(partial.commit(IfExists::Fail).error().kind, IoErrorKind::AlreadyExists);
    }
    EXPECT_EQ(list_folder(dir.path()).value(), std::vector<Path>{"target"});
    EXPECT_EQ(read_file(dir / "target"), "old");
}

TEST(WriteAtomically, CreatesAndReplacesAlsoByBareName) {
    const TempDir dir;
    // Declared after `dir` and so destroyed before it: the process leaves the folder before the
    // folder is deleted, which Windows would refuse for a current directory. The old directory is
    // captured here, before the change below.
    const ScopeExit go_back(
        [before = std::filesystem::current_path()] { std::filesystem::current_path(before); });
    std::filesystem::current_path(dir.path());

    // A bare name has no folder part, so the temporary file has to go to the current directory.
    ASSERT_TRUE(write_atomically("config.toml", bytes_of("first")));
    EXPECT_EQ(read_file(dir / "config.toml"), "first");
    // Empty content is a valid write: it replaces "first" with a file of zero bytes.
    ASSERT_TRUE(write_atomically(dir / "config.toml", {}));
    EXPECT_EQ(read_file(dir / "config.toml"), "");
    EXPECT_EQ(list_folder(dir.path()).value(), std::vector<Path>{"config.toml"});
    EXPECT_FALSE(metadata(dir / "config.toml").value().accessible_by_others());
}

TEST(WriteAtomically, NamesWhatFailedAndLeavesNothingBehind) {
    const TempDir dir;
    // The folder for the temporary file is missing, so the error names that folder and not the
    // target. The message still carries the temporary name, which starts with the target's name
    // between dots.
    const auto no_folder = write_atomically(dir / "missing" / "config.toml", bytes_of("x")).error();
    EXPECT_EQ(no_folder.path, dir / "missing");
    EXPECT_EQ(no_folder.error.kind, IoErrorKind::NotFound);
    EXPECT_TRUE(no_folder.error.message.contains(") at path \"")) << describe(no_folder);
    EXPECT_TRUE(no_folder.error.message.contains(".config.toml.")) << describe(no_folder);

    // Here the parent folder exists but a folder stands in the target's place, so the error names
    // the target, and the listing shows that no temporary file stayed beside it.
    write_file(dir / "folder" / "inside", "");
    EXPECT_EQ(write_atomically(dir / "folder", bytes_of("x")).error().path, dir / "folder");
    EXPECT_EQ(list_folder(dir.path()).value(), std::vector<Path>{"folder"});
}

TEST(WriteAtomically, RemovesWhatEarlierWritesLeftButNotAWriteInProgressNorAUsersFile) {
    const TempDir dir;
    const auto an_hour_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    enum Made : std::uint8_t { CutShort, ByTheUser };
    struct Left {
        std::string name;
        Made made;
        bool old;
        // A name fits when it is a dot, the target's name, a dot, six letters or digits and
        // ".tmp". "aB3xY9" fits; "aB3x-9", "aB3xY9Z" and "aB3xY" do not. "backup" and "bak001" do
        // fit, so for those rows only the way the file was made tells them apart.
        bool removed;
    };
    // Removed by a save of profiles.toml, and then by the clean-up of config.toml.
    const std::vector<Left> table{
        {".profiles.toml.aB3xY9.tmp", CutShort, true, true},
        {".config.toml.x7Qa2b.tmp", CutShort, true, true},
        // Perhaps another program's write in progress.
        {".profiles.toml.Qq0000.tmp", CutShort, false, false},
        // Names that a write of these files never gives.
        {".profiles.toml.aB3x-9.tmp", CutShort, true, false},
        {".profiles.toml.aB3xY9Z.tmp", CutShort, true, false},
        {".profiles.toml.aB3xY.tmp", CutShort, true, false},
        {"profiles.toml.aB3xY9.tmp", CutShort, true, false},
        {".profiles.toml.aB3xY9.part", CutShort, true, false},
        {".state.toml.aB3xY9.tmp", CutShort, true, false},
        // The user's own copies, whose names fit.
        {".config.toml.backup.tmp", ByTheUser, true, false},
        {".profiles.toml.bak001.tmp", ByTheUser, true, false},
    };
    for (const Left& left : table) {
        if (left.made == CutShort) {
            // As a write that was killed before its rename leaves it.
            auto unfinished = TemporaryFile::create_beside(dir / "x", ".", ".tmp", Access::OwnerOnly).value();
            ASSERT_TRUE(unfinished.file().write_all(bytes_of("left")));
            // Renaming the file away from the name its object knows keeps it from being removed at
            // the end of this block, and it keeps the mark that its creation gave it.
            ASSERT_TRUE(rename_file(unfinished.path(), dir / left.name, IfExists::Fail));
        } else {
            write_file(dir / left.name, "kept");
        }
        // Comes after the content is written, since writing would set the time to now again. One
        // hour is beyond the 30 minutes allowed below.
        if (left.old) std::filesystem::last_write_time(dir.path() / left.name, an_hour_ago);
    }

    // Wine keeps no temporary attribute, so there nothing is taken for a cut write, and all stays.
    const bool marks_stay = metadata(dir / table.front().name).value().unfinished;
#ifndef _WIN32
    EXPECT_TRUE(marks_stay);
#endif
    ASSERT_TRUE(write_atomically(dir / "profiles.toml", bytes_of("new")));
    // The mark of an unfinished write must not survive the commit, or the finished file would look
    // like a cut one.
    EXPECT_FALSE(metadata(dir / "profiles.toml").value().unfinished);
    remove_abandoned_writes(dir / "config.toml", std::chrono::minutes(30));
    // A failing metadata() stands for a removed file. Where marks do not stay, the expected value
    // is false for each row.
    for (const Left& left : table)
        EXPECT_EQ(!metadata(dir / left.name), left.removed && marks_stay) << left.name;
}

}  // namespace
}  // namespace brisvane::platform

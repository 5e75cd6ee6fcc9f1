/*
 * Exercises file contents and folder operations against a real temporary folder. The first test
 * follows one file through creation, writes, appending and reads, each step relying on the bytes
 * left by the last. The others check the size limit and the error kinds of whole-file reads, and a
 * folder tree whose path is longer than the classic Windows limit.
 */
#include "brisvane/platform/file.hpp"

#include <algorithm>
#include <array>

#include <gtest/gtest.h>

#include "brisvane/platform/paths.hpp"
#include "brisvane/testing/files.hpp"

namespace brisvane::platform {
namespace {

using testing::TempDir;
using testing::write_file;

TEST(File, WritesAndReadsInOrderAndAtOffsets) {
    const TempDir dir;
    const Path path = dir / path_from_utf8("設定.txt");
    auto file = File::create_new(path).value();
    ASSERT_TRUE(file.write_all(bytes_of("0123456789")));
    // Overwrites `89` and goes two bytes past the end, leaving `01234567abcd`, which is 12 bytes.
    ASSERT_TRUE(file.write_all_at(8, bytes_of("abcd")));
    ASSERT_TRUE(file.flush_to_disk());
    EXPECT_EQ(file.size().value(), 12U);
    EXPECT_EQ(File::create_new(path).error().kind, IoErrorKind::AlreadyExists);
    ASSERT_TRUE(File::open_for_appending(path).value().write_all(bytes_of("!")));

    auto reader = File::open_for_reading(path).value();
    std::array<std::uint8_t, 7> buffer{};
    EXPECT_EQ(reader.read(buffer).value(), 7U);
    // Of 13 bytes 6 remain, so the last place in the buffer still holds the `6` of the first read
    // and is left out of the comparison.
    EXPECT_EQ(reader.read(buffer).value(), 6U);
    EXPECT_EQ(chars_of(buffer).substr(0, 6), "7abcd!");
    EXPECT_EQ(reader.read_at(2, buffer).value(), 7U);
    EXPECT_EQ(chars_of(buffer), "234567a");
    // An offset cut to 32 bits would become 0 and read the start of the file.
    EXPECT_EQ(reader.read_at(std::uint64_t{1} << 32, buffer).value(), 0U);
    EXPECT_FALSE(reader.write_all(bytes_of("x")));
}

TEST(File, ReadsWholeUpToTheLimit) {
    const TempDir dir;
    write_file(dir / "five", "12345");
    write_file(dir / "empty", "");
    EXPECT_EQ(read_whole_file(dir / "five", 5).value(), "12345");
    // Too large a file is a success without a value, unlike a missing one, which is an error.
    EXPECT_EQ(read_whole_file<Bytes>(dir / "five", 4).value(), std::nullopt);
    EXPECT_EQ(read_whole_file(dir / "empty", 0).value(), "");
    EXPECT_EQ(read_whole_file(dir / "missing", 5).error().kind, IoErrorKind::NotFound);
    EXPECT_EQ(read_whole_file(dir / "missing" / "too", 5).error().kind, IoErrorKind::NotFound);
    EXPECT_EQ(read_whole_file(dir.path(), 5).error(),
              (IoError{IoErrorKind::IsADirectory, "it is a folder, not a file"}));

    // The explicit length keeps the NUL in the name. A call that stopped there would open `five`,
    // which exists.
    const Path cut_short = dir / path_from_utf8(std::string_view("five\0.png", 9));
    EXPECT_EQ(read_whole_file(cut_short, 5).error().kind, IoErrorKind::InvalidInput);

    const auto found_instead = [](const Path& path) {
        return kind_found_instead(File::open_for_reading(path, AtLink::Refuse).error());
    };
    EXPECT_EQ(found_instead(dir.path()), FileKind::Folder);
    EXPECT_EQ(found_instead(dir / "missing"), std::nullopt);
    EXPECT_EQ(found_instead(cut_short), std::nullopt);
}

TEST(FileSystem, CreatesListsRenamesAndRemovesBeyondTheOldPathLimit) {
    const TempDir dir;
    // The three names alone make 360 characters, though each is short enough for a single
    // component.
    const Path deep = dir / std::string(120, 'a') / std::string(120, 'b') / std::string(120, 'c');
    // `create_folder` makes one level only, and the parents are not there yet.
    EXPECT_EQ(create_folder(deep).error().kind, IoErrorKind::NotFound);
    ASSERT_TRUE(create_folders(deep));
    // Repeating it on an existing folder succeeds, while the file `one` in the way below is a
    // failure.
    EXPECT_TRUE(create_folders(deep));
    EXPECT_EQ(metadata(deep).value().kind, FileKind::Folder);
    ASSERT_TRUE(File::create_new(deep / "one").value().write_all(bytes_of("1")));
    ASSERT_TRUE(File::create_new(deep / "two"));
    EXPECT_FALSE(create_folders(deep / "one"));

    auto names = list_folder(deep).value();
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<Path>{"one", "two"}));
    EXPECT_EQ(list_folder(deep, 1).value().size(), 1U);
    EXPECT_EQ(list_folder(deep / "missing").error().kind, IoErrorKind::NotFound);

    EXPECT_EQ(rename_file(deep / "one", deep / "two", IfExists::Fail).error().kind,
              IoErrorKind::AlreadyExists);
    ASSERT_TRUE(rename_file(deep / "one", deep / "two", IfExists::Replace));
    EXPECT_EQ(link_metadata(deep / "two").value().kind, FileKind::File);
    // `two` was created empty, so a size of 1 shows that the contents of `one` took its place.
    EXPECT_EQ(link_metadata(deep / "two").value().size, 1U);
    ASSERT_TRUE(remove_file(deep / "two"));
    EXPECT_EQ(remove_file(deep / "two").error().kind, IoErrorKind::NotFound);
    // Both sides are resolved, as the temporary folder's own path may lead through a link.
    EXPECT_TRUE(same_path(resolve_path(dir / std::string(120, 'a') / "..").value(),
                          resolve_path(dir.path()).value()));
}

}  // namespace
}  // namespace brisvane::platform

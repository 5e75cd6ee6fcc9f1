#include "brisvane/testing/files.hpp"

#include <windows.h>

#include <tuple>

#include <gtest/gtest.h>

#include "brisvane/platform/environment.hpp"
#include "brisvane/platform/file.hpp"
#include "brisvane/platform/paths.hpp"
#include "brisvane/platform/temporary_file.hpp"
#include "brisvane/platform/user_folders.hpp"

namespace brisvane::platform {
namespace {

TEST(Windows, FoldersAndEnvironmentComeFromTheWideCalls) {
    // Settings belong to the roaming part of the user's profile and data to the local part.
    EXPECT_TRUE(display_path(project_dirs().value().config_dir).ends_with(R"(\Roaming\brisvane\config)"));
    EXPECT_TRUE(display_path(project_dirs().value().data_dir).ends_with(R"(\Local\brisvane\data)"));
    EXPECT_TRUE(system_ui_language().value().contains('-'));

    ::SetEnvironmentVariableW(L"BRISVANE_LONG_VALUE", (std::wstring(300, L'x') + L"\u65e5").c_str());
    // The value has 301 characters, more than a buffer of MAX_PATH (260) would hold, and ends in
    // one that many ANSI code pages lack. In UTF-8 it comes to 303 bytes.
    EXPECT_EQ(environment_variable("BRISVANE_LONG_VALUE"), std::string(300, 'x') + "日");
    EXPECT_EQ(environment_variable("BRISVANE_NO_VALUE"), std::nullopt);
}

TEST(Windows, APipeOrADeviceIsNoFileToRead) {
    const wchar_t* const name = LR"(\\.\pipe\brisvane-test-known-hosts)";
    // An outbound pipe lets a client open it for reading, so the refusal below is about the kind
    // of file and not about access or a missing name.
    HANDLE pipe = ::CreateNamedPipeW(name, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    const IoError refused{IoErrorKind::InvalidInput, "it is not a regular file"};
    EXPECT_EQ(read_whole_file(Path(name), 5).error(), refused);
    EXPECT_EQ(read_whole_file(Path("NUL"), 5).error(), refused);
    // The kind can be recovered from the error alone, so a caller can tell a device from a folder
    // or a link.
    EXPECT_EQ(kind_found_instead(File::open_for_reading(Path("NUL"), AtLink::Refuse).error()),
              FileKind::Other);
    ::CloseHandle(pipe);
}

TEST(Windows, AStreamMayBeAPipeOrADeviceButNoFolder) {
    const wchar_t* const name = LR"(\\.\pipe\brisvane-test-recording)";
    HANDLE pipe = ::CreateNamedPipeW(name, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 64, 0, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    // The client end has to be open before the server writes, as the pipe has no reader until
    // then.
    auto stream = File::open_stream(Path(name)).value();
    DWORD written = 0;
    // Three bytes fit the pipe's buffer of 64, so the write need not wait for a reader on this
    // same thread.
    ASSERT_NE(::WriteFile(pipe, "abc", 3, &written, nullptr), 0);
    ::CloseHandle(pipe);
    // The server end is closed by now: what was written must still arrive, and the broken pipe
    // after it must count as the end and not as an error.
    EXPECT_EQ(stream.read_to_end(5).value(), "abc");
    EXPECT_EQ(File::open_stream(Path("NUL")).value().read_to_end(5).value(), "");
    const testing::TempDir dir;
    EXPECT_EQ(File::open_stream(dir.path()).error(),
              (IoError{IoErrorKind::IsADirectory, "it is a folder, not a file"}));
}

TEST(Windows, ReadsTheRootOfEveryForm) {
    // Each row gives a path, whether it is absolute, and what is left below its root. "C:a" and
    // "\a" are not absolute, since they depend on the current folder or drive. In a network path
    // the server and the share both belong to the root, so "\\server\share" leaves nothing.
    const std::tuple<const char*, bool, const char*> cases[] = {
        {R"(C:\a\b)", true, R"(a\b)"},
        {"C:/a", true, "a"},
        {"C:a", false, "a"},
        {R"(\a)", false, "a"},
        {R"(a\b)", false, R"(a\b)"},
        {R"(\\server\share\a\b)", true, R"(a\b)"},
        {"//server/share/a", true, "a"},
        {R"(\\server\share)", true, ""},
        {R"(\\?\C:\a)", true, "a"},
        {R"(\\?\C:\)", true, ""},
        {R"(\\?\UNC\server\share\a)", true, "a"},
        {R"(\\?\unc\server\share)", true, ""},
        {R"(\\?\Volume{1}\a)", true, "a"},
        {R"(\\.\pipe\x)", true, "x"},
        {R"(\\.\C:\a)", true, "a"},
        {R"(\??\C:\a)", true, "a"},
    };
    for (const auto& [path, absolute, rest] : cases) {
        EXPECT_EQ(is_absolute_path(path), absolute) << path;
        EXPECT_EQ(below_root(path), Path(rest)) << path;
    }
}

TEST(Windows, BothSeparatorsSpellTheSamePath) {
    // A separator at the end makes no difference either.
    EXPECT_TRUE(same_path(R"(C:\a\b\)", "C:/a/b"));
    EXPECT_FALSE(same_path(R"(C:\a)", R"(D:\a)"));
    // The share is the root here, and it comes back without a separator at its end.
    EXPECT_EQ(folder_of(R"(\\server\share\file)").native(), LR"(\\server\share)");
}

TEST(Windows, ALockedTargetKeepsItsContent) {
    const testing::TempDir dir;
    const Path target = dir / "config.toml";
    ASSERT_TRUE(write_atomically(target, bytes_of("old")));
    // The attribute marks an unfinished write and must be gone from the finished file.
    EXPECT_EQ(::GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_TEMPORARY, 0U);

    // Sharing only reads denies others writing and deleting, so the target cannot be replaced
    // while this handle is open.
    HANDLE lock =
        ::CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    const auto written = write_atomically(target, bytes_of("new"));
    ::CloseHandle(lock);
    // The error names the target and not the temporary file, which the listing below shows to be
    // gone.
    EXPECT_EQ(written.error().path, target);
    EXPECT_EQ(testing::read_file(target), "old");
    EXPECT_EQ(list_folder(dir.path()).value(), std::vector<Path>{"config.toml"});
}

}  // namespace
}  // namespace brisvane::platform

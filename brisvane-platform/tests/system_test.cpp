/*
 * Holds three calls into the operating system against something known by other means: the odds for
 * random bytes, the C library's own conversion for local time, and this test program's name for
 * the folder it runs from.
 */
#include <ctime>

#include <gtest/gtest.h>

#include "brisvane/platform/file_system.hpp"
#include "brisvane/platform/local_time.hpp"
#include "brisvane/platform/random.hpp"
#include "brisvane/platform/user_folders.hpp"

namespace brisvane::platform {
namespace {

TEST(System, FillsTheWholeBufferWithRandomBytes) {
    Bytes bytes(100'000);
    ASSERT_TRUE(fill_random(bytes));
    // A uniform source gives about 100'000 / 256 = 391 zeros, so chance stays far below 1000,
    // while a long stretch left unfilled goes over it.
    EXPECT_LT(std::count(bytes.begin(), bytes.end(), 0), 1000);
}

TEST(System, LocalTimeAgreesWithTheCLibrary) {
    const std::time_t seconds = 1'700'000'000;
    const std::tm parts = *std::localtime(&seconds);
    // The instant is 2023-11-14 22:13:20 UTC, so year, month and second are the same in any
    // present time zone. The 250'900 microseconds must be cut to 250 milliseconds, not rounded to
    // 251.
    EXPECT_EQ(
        local_time(std::chrono::system_clock::from_time_t(seconds) + std::chrono::microseconds(250'900)),
        (LocalTime{2023, 11, parts.tm_mday, parts.tm_hour, parts.tm_min, 20, 250}));
}

TEST(System, FindsTheFolderOfTheRunningProgram) {
    const auto names = list_folder(program_dir().value()).value();
    EXPECT_TRUE(std::ranges::any_of(
        names, [](const Path& name) { return name.stem() == "brisvane-platform-tests"; }));
}

}  // namespace
}  // namespace brisvane::platform

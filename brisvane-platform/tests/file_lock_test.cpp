/*
 * Checks that a file lock excludes a second holder, passes on when released, and reports which
 * step failed.
 */
#include "brisvane/platform/file_lock.hpp"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "brisvane/platform/file_system.hpp"
#include "brisvane/testing/files.hpp"

namespace brisvane::platform {
namespace {

using namespace std::chrono_literals;

TEST(FileLock, KeepsOtherHoldersWaitingUntilItIsLetGo) {
    const testing::TempDir dir;
    const Path path = dir / ".known_hosts.lock";
    std::atomic<bool> second_holds = false;
    // Declared outside the block so that the thread can outlive `first`.
    std::thread second;
    {
        const FileLock first = FileLock::acquire(path, 0ms).value();
        EXPECT_FALSE(metadata(path).value().accessible_by_others());
        // A wait that runs out is a failure to lock, not to create: the file itself opened well.
        const FileLockError held = FileLock::acquire(path, 20ms).error();
        EXPECT_EQ(held.step, FileLockError::Step::Lock);
        EXPECT_EQ(held.error.kind, IoErrorKind::TimedOut);

        second = std::thread([&] {
            const auto lock = FileLock::acquire(path, 60s);
            second_holds = lock.has_value();
        });
        std::this_thread::sleep_for(50ms);
        EXPECT_FALSE(second_holds);
    }
    // The end of the block released `first`; joining inside it would keep the thread waiting for
    // its full 60 seconds.
    second.join();
    EXPECT_TRUE(second_holds);
    // The thread's lock went with its lambda, so no waiting is needed.
    EXPECT_TRUE(FileLock::acquire(path, 0ms));
    const FileLockError no_folder = FileLock::acquire(dir / "missing" / "lock", 0ms).error();
    EXPECT_EQ(no_folder.step, FileLockError::Step::Create);
    EXPECT_EQ(no_folder.error.kind, IoErrorKind::NotFound);
}

}  // namespace
}  // namespace brisvane::platform

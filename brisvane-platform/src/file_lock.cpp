#include "brisvane/platform/file_lock.hpp"

#include <thread>
#include <utility>

namespace brisvane::platform {
namespace {

// Holders keep the lock for one read and one rewrite of a small file.
constexpr std::chrono::milliseconds POLL_INTERVAL{5};

}  // namespace

IoResult<FileLock> FileLock::acquire(const Path& path, std::chrono::milliseconds limit) {
    FileLock lock(BRISVANE_TRY(open(path)));
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        auto locked = try_lock(lock.handle_);
        if (locked) return lock;
        if (locked.error().kind != IoErrorKind::TimedOut || std::chrono::steady_clock::now() >= deadline)
            return fail(std::move(locked).error());
        std::this_thread::sleep_for(POLL_INTERVAL);
    }
}

FileLock::FileLock(FileLock&& other) noexcept : handle_(std::exchange(other.handle_, CLOSED)) {}

FileLock::~FileLock() {
    if (handle_ != CLOSED) close(handle_);
}

}  // namespace brisvane::platform

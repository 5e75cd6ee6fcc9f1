#include "brisvane/platform/file_lock.hpp"

#include <thread>
#include <utility>

namespace brisvane::platform {
namespace {

// Holders keep the lock for one read and one rewrite of a small file.
constexpr std::chrono::milliseconds POLL_INTERVAL{5};
constexpr int OPEN_ATTEMPTS = 3;

}  // namespace

Result<FileLock, FileLockError> FileLock::acquire(const Path& path, std::chrono::milliseconds limit) {
    using enum FileLockError::Step;
    auto opened = open(path);
    // Another may create it between the two tries, or remove it.
    for (int attempt = 0; attempt < OPEN_ATTEMPTS && !opened && opened.error().kind == IoErrorKind::NotFound;
         ++attempt) {
        auto created = create(path);
        if (created || created.error().kind != IoErrorKind::AlreadyExists) {
            if (!created) return fail(FileLockError{Create, std::move(created).error()});
            opened = created;
            break;
        }
        opened = open(path);
    }
    if (!opened) return fail(FileLockError{Open, std::move(opened).error()});

    FileLock lock(*opened);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        auto locked = try_lock(lock.handle_);
        if (locked) return lock;
        if (locked.error().kind != IoErrorKind::TimedOut || std::chrono::steady_clock::now() >= deadline)
            return fail(FileLockError{Lock, std::move(locked).error()});
        std::this_thread::sleep_for(POLL_INTERVAL);
    }
}

FileLock::FileLock(FileLock&& other) noexcept : handle_(std::exchange(other.handle_, CLOSED)) {}

FileLock::~FileLock() {
    if (handle_ != CLOSED) close(handle_);
}

}  // namespace brisvane::platform

/*
 * Takes an exclusive lock on a file without waiting for it; `open` or `create` gives the handle
 * that `try_lock` locks, and closing it gives the lock up.
 */
#include "brisvane/platform/file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "input_checks.hpp"
#include "posix/system.hpp"

namespace brisvane::platform {

// flock, unlike fcntl's locks, belongs to the open file, so two threads of one process exclude each other
// too.
IoResult<void> FileLock::try_lock(Handle handle) {
    const auto locked = system_call([&] { return ::flock(static_cast<int>(handle), LOCK_EX | LOCK_NB); });
    // A lock held elsewhere is told apart as TimedOut; other failures pass through below.
    if (!locked && locked.error().os_code == EWOULDBLOCK) {
        return fail(IoError{IoErrorKind::TimedOut, std::string(LOCK_HELD_TEXT)});
    }
    BRISVANE_TRY(locked);
    return {};
}

IoResult<FileLock::Handle> FileLock::open(const Path& path) {
    BRISVANE_TRY(check_no_nul(path));
    // O_CLOEXEC matters for the lock itself: a program started later would otherwise inherit the
    // open file and keep it locked.
    return BRISVANE_TRY(system_call([&] { return ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW); }));
}

IoResult<FileLock::Handle> FileLock::create(const Path& path) {
    BRISVANE_TRY(check_no_nul(path));
    return BRISVANE_TRY(system_call([&] {
        return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    }));
}

void FileLock::close(Handle handle) {
    ::close(static_cast<int>(handle));
}

}  // namespace brisvane::platform

#pragma once

#include <chrono>
#include <cstdint>

#include "brisvane/base/io_error.hpp"
#include "brisvane/base/path.hpp"

namespace brisvane::platform {

/// A lock that programs agree to take on a file of its own before they change what it guards, so that they
/// take turns, also two threads of one program. The system lets go of it when its holder ends, however that
/// happens.
class FileLock {
public:
    /// Creates the file, owner only, if it is missing, and waits at most `limit` while another holds the
    /// lock; then fails with `IoErrorKind::TimedOut`. The file stays when the lock is let go.
    static IoResult<FileLock> acquire(const Path& path, std::chrono::milliseconds limit);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&&) = delete;
    /// Lets go of the lock.
    ~FileLock();

private:
    /// A descriptor or a HANDLE.
    using Handle = std::intptr_t;
    static constexpr Handle CLOSED = -1;

    explicit FileLock(Handle handle) : handle_(handle) {}

    /// Takes the lock if nobody holds it; fails with `TimedOut` if somebody does.
    static IoResult<void> try_lock(Handle handle);
    static IoResult<Handle> open(const Path& path);
    static void close(Handle handle);

    Handle handle_;
};

}  // namespace brisvane::platform

#pragma once

#include <chrono>
#include <cstdint>

#include "brisvane/base/io_error.hpp"
#include "brisvane/base/path.hpp"

namespace brisvane::platform {

/// Why a lock was not taken, and at which step.
struct FileLockError {
    enum class Step : std::uint8_t {
        /// The file was missing and could not be made.
        Create,
        /// The file is there and could not be opened, as when it is a symbolic link.
        Open,
        /// Another holds the lock past the wait (`IoErrorKind::TimedOut`), or the system refused it.
        Lock,
    };

    Step step;
    IoError error;
};

/// A lock that programs agree to take on a file of its own before they change what it guards, so that they
/// take turns, also two threads of one program. The system lets go of it when its holder ends, however that
/// happens.
class FileLock {
public:
    /// Creates the file, owner only, if it is missing, and waits at most `limit` while another holds the
    /// lock; then fails with `IoErrorKind::TimedOut`. The file stays when the lock is let go. A symbolic link
    /// in its place is not followed.
    static Result<FileLock, FileLockError> acquire(const Path& path, std::chrono::milliseconds limit);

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
    /// Opens the file if it is there.
    static IoResult<Handle> open(const Path& path);
    /// Creates it if it is not.
    static IoResult<Handle> create(const Path& path);
    static void close(Handle handle);

    Handle handle_;
};

}  // namespace brisvane::platform

#include "brisvane/platform/file_lock.hpp"

#include "windows/system.hpp"

namespace brisvane::platform {
namespace {

HANDLE handle_of(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

// A lock on the first byte, which belongs to the handle, so two threads of one process exclude each other
// too.
IoResult<void> FileLock::try_lock(Handle handle) {
    OVERLAPPED at_start{};
    if (::LockFileEx(handle_of(handle), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                     &at_start) != 0) {
        return {};
    }
    if (::GetLastError() == ERROR_LOCK_VIOLATION) {
        return fail(IoError{IoErrorKind::TimedOut, std::string(LOCK_HELD_TEXT)});
    }
    return last_error();
}

IoResult<FileLock::Handle> FileLock::open(const Path& path) {
    HANDLE handle =
        BRISVANE_TRY(open_handle(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    return reinterpret_cast<std::intptr_t>(handle);
}

IoResult<FileLock::Handle> FileLock::create(const Path& path) {
    HANDLE handle =
        BRISVANE_TRY(open_handle(path, GENERIC_READ | GENERIC_WRITE, CREATE_NEW, FILE_ATTRIBUTE_NORMAL));
    return reinterpret_cast<std::intptr_t>(handle);
}

void FileLock::close(Handle handle) {
    ::CloseHandle(handle_of(handle));
}

}  // namespace brisvane::platform

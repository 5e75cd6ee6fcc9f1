#include "brisvane/platform/file.hpp"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "input_checks.hpp"
#include "posix/system.hpp"

namespace brisvane::platform {
namespace {

IoResult<int> open_descriptor(const Path& path, int flags, Access access = Access::Default) {
    BRISVANE_TRY(check_no_nul(path));
    const mode_t mode = access == Access::OwnerOnly ? 0600 : 0666;
    return system_call([&] { return ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode); });
}

}  // namespace

// Without O_NONBLOCK, opening a named pipe would wait for a writer.
IoResult<File> File::open_for_reading(const Path& path, AtLink at_link) {
    const int no_follow = at_link == AtLink::Refuse ? O_NOFOLLOW : 0;
    auto opened = open_descriptor(path, O_RDONLY | O_NONBLOCK | no_follow);
    if (!opened && no_follow != 0) {
        // ELOOP is how the system refuses a link at the end of the path, and ENXIO a socket or a device
        // without its driver, which never open: a caller that refuses links hears what stands there.
        if (opened.error().os_code == ELOOP) BRISVANE_TRY(check_regular(Metadata{FileKind::Link}));
        if (opened.error().os_code == ENXIO) BRISVANE_TRY(check_regular(Metadata{FileKind::Other}));
    }
    File file(BRISVANE_TRY(std::move(opened)));
    BRISVANE_TRY(check_regular(BRISVANE_TRY(file.metadata())));
    const auto descriptor = static_cast<int>(file.handle_);
    BRISVANE_TRY(system_call(
        [&] { return ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK); }));
    return file;
}

IoResult<File> File::open_stream(const Path& path) {
    File file(BRISVANE_TRY(open_descriptor(path, O_RDONLY)));
    BRISVANE_TRY(check_not_folder(BRISVANE_TRY(file.metadata())));
    return file;
}

IoResult<File> File::create_new(const Path& path, Access access) {
    return File(BRISVANE_TRY(open_descriptor(path, O_RDWR | O_CREAT | O_EXCL, access)));
}

IoResult<File> File::open_for_appending(const Path& path, Access access) {
    return File(BRISVANE_TRY(open_descriptor(path, O_WRONLY | O_CREAT | O_APPEND, access)));
}

// Windows has an attribute for it; here the permissions mark an owner-only file as unfinished. Others keep
// theirs, which the umask gave them.
IoResult<File> File::create_temporary(const Path& path, Access access) {
    File file = BRISVANE_TRY(create_new(path, access));
    if (access == Access::OwnerOnly)
        BRISVANE_TRY(system_call([&] { return ::fchmod(static_cast<int>(file.handle_), UNFINISHED_MODE); }));
    return file;
}

IoResult<void> File::make_permanent(const Path& path) {
    BRISVANE_TRY(check_no_nul(path));
    struct stat status{};
    if (::lstat(path.c_str(), &status) != 0) return last_error();
    if ((status.st_mode & 07777U) != UNFINISHED_MODE) return {};
    BRISVANE_TRY(system_call([&] { return ::chmod(path.c_str(), S_IRUSR | S_IWUSR); }));
    return {};
}

IoResult<std::size_t> File::read_some(Offset offset, MutableByteView buffer) {
    const auto descriptor = static_cast<int>(handle_);
    return system_call([&] {
        return offset ? ::pread(descriptor, buffer.data(), buffer.size(), static_cast<off_t>(*offset))
                      : ::read(descriptor, buffer.data(), buffer.size());
    });
}

IoResult<std::size_t> File::write_some(Offset offset, ByteView bytes) {
    const auto descriptor = static_cast<int>(handle_);
    return system_call([&] {
        return offset ? ::pwrite(descriptor, bytes.data(), bytes.size(), static_cast<off_t>(*offset))
                      : ::write(descriptor, bytes.data(), bytes.size());
    });
}

IoResult<void> File::flush_to_disk() {
    BRISVANE_TRY(system_call([&] { return ::fsync(static_cast<int>(handle_)); }));
    return {};
}

IoResult<Metadata> File::metadata() const {
    struct stat status{};
    if (::fstat(static_cast<int>(handle_), &status) != 0) return last_error();
    return metadata_from(status);
}

IoResult<void> File::close() {
    if (handle_ == CLOSED) return {};
    // The descriptor is gone even when the call is interrupted.
    if (::close(static_cast<int>(std::exchange(handle_, CLOSED))) != 0 && errno != EINTR) return last_error();
    return {};
}

}  // namespace brisvane::platform

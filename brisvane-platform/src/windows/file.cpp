#include "brisvane/platform/file.hpp"

#include "input_checks.hpp"
#include "windows/system.hpp"

namespace brisvane::platform {
namespace {

constexpr std::size_t MAX_BYTES_PER_CALL = 16U << 20;

HANDLE native(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);  // NOLINT(performance-no-int-to-ptr)
}

IoResult<std::intptr_t> open_file(const Path& path, DWORD access, DWORD disposition, DWORD flags = 0) {
    return reinterpret_cast<std::intptr_t>(BRISVANE_TRY(open_handle(path, access, disposition, flags)));
}

// Without the flag, a link whose target is missing would have that target created.
IoResult<std::intptr_t> create_file(const Path& path, DWORD attributes) {
    return open_file(path, GENERIC_READ | GENERIC_WRITE, CREATE_NEW,
                     attributes | FILE_FLAG_OPEN_REPARSE_POINT);
}

OVERLAPPED position_at(std::uint64_t offset) {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

DWORD call_size(ByteView bytes) {
    return static_cast<DWORD>(std::min(bytes.size(), MAX_BYTES_PER_CALL));
}

/// With `AtLink::Refuse`, the reparse point itself, which the file's metadata then shows to be a link.
IoResult<std::intptr_t> open_to_read(const Path& path, AtLink at_link) {
    const bool itself = at_link == AtLink::Refuse;
    auto opened = open_file(path, GENERIC_READ, OPEN_EXISTING, itself ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    // A folder cannot be opened as a file at all, which the system reports as a lack of rights.
    if (!opened && opened.error().kind == IoErrorKind::PermissionDenied) {
        if (const auto found = itself ? link_metadata(path) : metadata(path))
            BRISVANE_TRY(check_not_folder(*found));
    }
    return opened;
}

/// Which file a handle reaches, and whether it is a reparse point.
struct FileIdentity {
    DWORD volume = 0;
    std::uint64_t index = 0;
    bool reparse_point = false;
    bool operator==(const FileIdentity&) const = default;
};

IoResult<FileIdentity> identity_of(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileInformationByHandle(handle, &information) == 0) return last_error();
    return FileIdentity{information.dwVolumeSerialNumber,
                        std::uint64_t{information.nFileIndexHigh} << 32 | information.nFileIndexLow,
                        (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0};
}

}  // namespace

// Opening a pipe never waits here: its server either has an instance free or not.
IoResult<File> File::open_for_reading(const Path& path, AtLink at_link) {
    File file(BRISVANE_TRY(open_to_read(path, at_link)));
    BRISVANE_TRY(check_regular(BRISVANE_TRY(file.metadata())));
    if (at_link == AtLink::Follow) return file;

    // A reparse point that is no link, such as a placeholder of cloud storage or a deduplicated file, gives
    // its content only through the filter that the open of the point itself passes by. It is opened again
    // as usual, and read only if that reaches the same file.
    const auto itself = BRISVANE_TRY(identity_of(native(file.handle_)));
    if (!itself.reparse_point) return file;
    File through(BRISVANE_TRY(open_to_read(path, AtLink::Follow)));
    BRISVANE_TRY(check_regular(BRISVANE_TRY(through.metadata())));
    if (BRISVANE_TRY(identity_of(native(through.handle_))) != itself)
        return fail(IoError{IoErrorKind::InvalidInput, std::string(REPLACED_WHILE_OPENED_TEXT)});
    return through;
}

IoResult<File> File::open_stream(const Path& path) {
    File file(BRISVANE_TRY(open_to_read(path, AtLink::Follow)));
    BRISVANE_TRY(check_not_folder(BRISVANE_TRY(file.metadata())));
    return file;
}

IoResult<File> File::create_new(const Path& path, Access /*access*/) {
    return File(BRISVANE_TRY(create_file(path, FILE_ATTRIBUTE_NORMAL)));
}

IoResult<File> File::open_for_appending(const Path& path, Access /*access*/) {
    const DWORD access = (FILE_GENERIC_WRITE & ~FILE_WRITE_DATA) | FILE_READ_ATTRIBUTES;
    return File(BRISVANE_TRY(open_file(path, access, OPEN_ALWAYS)));
}

IoResult<File> File::create_temporary(const Path& path, Access /*access*/) {
    return File(BRISVANE_TRY(create_file(path, FILE_ATTRIBUTE_TEMPORARY)));
}

IoResult<void> File::make_permanent(const Path& path) {
    const std::wstring name = BRISVANE_TRY(system_path(path));
    if (::SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL) == 0) return last_error();
    return {};
}

IoResult<std::size_t> File::read_some(Offset offset, MutableByteView buffer) {
    OVERLAPPED position = position_at(offset.value_or(0));
    DWORD count = 0;
    if (::ReadFile(native(handle_), buffer.data(), call_size(buffer), &count, offset ? &position : nullptr) !=
        0) {
        return count;
    }
    if (::GetLastError() == ERROR_HANDLE_EOF || ::GetLastError() == ERROR_BROKEN_PIPE) return 0;
    return last_error();
}

IoResult<std::size_t> File::write_some(Offset offset, ByteView bytes) {
    OVERLAPPED position = position_at(offset.value_or(0));
    DWORD count = 0;
    if (::WriteFile(native(handle_), bytes.data(), call_size(bytes), &count, offset ? &position : nullptr) ==
        0) {
        return last_error();
    }
    return count;
}

IoResult<void> File::flush_to_disk() {
    if (::FlushFileBuffers(native(handle_)) == 0) return last_error();
    return {};
}

IoResult<Metadata> File::metadata() const {
    return metadata_of(native(handle_));
}

IoResult<void> File::close() {
    if (handle_ == CLOSED) return {};
    if (::CloseHandle(native(std::exchange(handle_, CLOSED))) == 0) return last_error();
    return {};
}

}  // namespace brisvane::platform

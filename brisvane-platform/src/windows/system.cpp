/*
 * Holds what the Windows sources share: text conversion, path preparation, opening and file
 * metadata. A path goes through `system_path` before `open_handle` passes it to Windows, and the
 * handle that comes back can be given to `metadata_of`. The caller owns that handle and must close
 * it. Failures of system calls are returned through `last_error`, which has to run before another
 * call replaces the thread's error code.
 */
#include "windows/system.hpp"

#include <chrono>

#include "brisvane/base/utf8.hpp"
#include "input_checks.hpp"

namespace brisvane::platform {
namespace {

// A new folder must leave room for an 8.3 name within MAX_PATH.
constexpr std::size_t MAX_PLAIN_PATH = MAX_PATH - 12;

std::chrono::system_clock::time_point time_point_of(FILETIME time) {
    // In steps of 100 ns since 1601, 11644473600 seconds before 1970.
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    constexpr std::chrono::seconds FROM_1601_TO_1970{11'644'473'600};
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    const Ticks since_1601(
        static_cast<std::int64_t>(std::uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime));
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(since_1601 - FROM_1601_TO_1970));
}

}  // namespace

std::wstring to_wide(std::string_view text) {
    const std::u16string units = utf16_from_utf8(text);
    return {units.begin(), units.end()};
}

std::optional<std::string> from_wide(std::wstring_view text) {
    return utf8_from_utf16(std::u16string(text.begin(), text.end()));
}

// The manifest's long paths work only where an administrator has allowed them; the extended form always does.
IoResult<std::wstring> system_path(const Path& path) {
    BRISVANE_TRY(check_no_nul(path));
    if (path.empty()) return std::wstring();
    const std::wstring full = BRISVANE_TRY(absolute_path(path)).native();
    // The full length decides, so a short relative path in a deep folder is extended too. The
    // limit is 248 characters, and a path already in a namespace must not get a second prefix.
    if (full.size() < MAX_PLAIN_PATH || full.starts_with(LR"(\\?\)") || full.starts_with(LR"(\\.\)")) {
        return path.native();
    }
    // `\\server\share` loses one backslash and becomes `\\?\UNC\server\share`; `C:\a` becomes
    // `\\?\C:\a`.
    return full.starts_with(LR"(\\)") ? LR"(\\?\UNC)" + full.substr(1) : LR"(\\?\)" + full;
}

IoResult<HANDLE> open_handle(const Path& path, DWORD access, DWORD disposition, DWORD flags) {
    const std::wstring name = BRISVANE_TRY(system_path(path));
    HANDLE handle =
        ::CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      disposition, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return last_error();
    return handle;
}

IoResult<Metadata> metadata_of(HANDLE handle) {
    // Pipes and consoles stop here, as the queries below are for files on a disk.
    if (::GetFileType(handle) != FILE_TYPE_DISK) return Metadata{FileKind::Other};
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileInformationByHandle(handle, &information) == 0) return last_error();

    // Other reparse points, such as the placeholders of cloud storage, are the files they look like.
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        // The first query tells that there is a reparse point but not which kind, so the tag needs
        // a second one.
        FILE_ATTRIBUTE_TAG_INFO tag{};
        if (::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) == 0)
            return last_error();
        if (IsReparseTagNameSurrogate(tag.ReparseTag) != 0) return Metadata{FileKind::Link};
    }
    const bool is_folder = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return Metadata{is_folder ? FileKind::Folder : FileKind::File,
                    std::uint64_t{information.nFileSizeHigh} << 32 | information.nFileSizeLow, 0,
                    time_point_of(information.ftLastWriteTime),
                    (information.dwFileAttributes & FILE_ATTRIBUTE_TEMPORARY) != 0};
}

}  // namespace brisvane::platform

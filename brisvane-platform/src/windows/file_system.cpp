/*
 * Answers questions about files and folders, and lists, creates, renames and removes them.
 * Questions that need a handle share one helper that opens it, asks and closes it again, while the
 * functions that list or change something first pass their paths through system_path. No state is
 * kept between calls.
 */
#include "brisvane/platform/file_system.hpp"

#include "brisvane/base/scope_exit.hpp"
#include "windows/system.hpp"

namespace brisvane::platform {
namespace {

// Opens a file or a folder only to ask about it, which needs no access to its content.
template <class Question>
auto inspect(const Path& path, DWORD flags, Question question) -> decltype(question(HANDLE{})) {
    // Windows opens a folder this way only with the backup flag.
    HANDLE handle = BRISVANE_TRY(open_handle(path, 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags));
    const ScopeExit close_handle([&] { ::CloseHandle(handle); });
    return question(handle);
}

IoResult<std::wstring> final_path_of(HANDLE handle) {
    return read_wide_text(
        [&](wchar_t* text, DWORD size) { return ::GetFinalPathNameByHandleW(handle, text, size, 0); });
}

}  // namespace

IoResult<Metadata> metadata(const Path& path) {
    return inspect(path, 0, metadata_of);
}

IoResult<Metadata> link_metadata(const Path& path) {
    return inspect(path, FILE_FLAG_OPEN_REPARSE_POINT, metadata_of);
}

IoResult<std::vector<Path>> list_folder(const Path& folder, std::size_t max_names) {
    const std::wstring pattern = BRISVANE_TRY(system_path(folder / "*"));
    std::vector<Path> names;
    WIN32_FIND_DATAW entry{};
    HANDLE listing =
        ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (listing == INVALID_HANDLE_VALUE) {
        // The root of an empty drive has not even a "." in it.
        if (::GetLastError() == ERROR_FILE_NOT_FOUND) return names;
        return last_error();
    }
    // Set up only after the check above, since an invalid handle must not reach FindClose.
    const ScopeExit close_listing([&] { ::FindClose(listing); });

    // The first entry is already filled in, so each round takes a name before it fetches the next.
    // Only kept names count: with a limit of 2, the entries ".", "..", "a", "b", "c" give "a" and
    // "b", and nothing tells the caller that more were left.
    while (names.size() < max_names) {
        const std::wstring_view name = entry.cFileName;
        if (name != L"." && name != L"..") names.emplace_back(name);
        if (::FindNextFileW(listing, &entry) != 0) continue;
        if (::GetLastError() != ERROR_NO_MORE_FILES) return last_error();
        break;
    }
    return names;
}

IoResult<void> create_folder(const Path& folder, Access /*access*/) {
    const std::wstring name = BRISVANE_TRY(system_path(folder));
    if (::CreateDirectoryW(name.c_str(), nullptr) == 0) return last_error();
    return {};
}

IoResult<void> remove_file(const Path& path) {
    const std::wstring name = BRISVANE_TRY(system_path(path));
    if (::DeleteFileW(name.c_str()) == 0) return last_error();
    return {};
}

IoResult<void> rename_file(const Path& from, const Path& to, IfExists if_exists) {
    const std::wstring old_name = BRISVANE_TRY(system_path(from));
    const std::wstring new_name = BRISVANE_TRY(system_path(to));
    // Without the flag an existing target makes the move fail. Copying is not allowed either way,
    // so a file cannot move to another volume.
    const DWORD flags = if_exists == IfExists::Replace ? MOVEFILE_REPLACE_EXISTING : 0;
    if (::MoveFileExW(old_name.c_str(), new_name.c_str(), flags) == 0) return last_error();
    return {};
}

// Works on the text and the current folder alone; the path need not exist.
IoResult<Path> absolute_path(const Path& path) {
    return read_wide_text(
        [&](wchar_t* text, DWORD size) { return ::GetFullPathNameW(path.c_str(), size, text, nullptr); });
}

IoResult<Path> resolve_path(const Path& path) {
    constexpr std::wstring_view EXTENDED = LR"(\\?\)";
    constexpr std::wstring_view EXTENDED_SHARE = LR"(\\?\UNC\)";
    const std::wstring name = BRISVANE_TRY(inspect(path, 0, final_path_of));
    // The share prefix also starts with the shorter one, so it is tested first:
    // \\?\UNC\server\share becomes \\server\share, and \\?\C:\a becomes C:\a.
    if (name.starts_with(EXTENDED_SHARE)) return LR"(\\)" + name.substr(EXTENDED_SHARE.size());
    return name.starts_with(EXTENDED) ? name.substr(EXTENDED.size()) : name;
}

}  // namespace brisvane::platform

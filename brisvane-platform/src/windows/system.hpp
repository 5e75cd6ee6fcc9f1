#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "brisvane/base/io_error.hpp"
#include "brisvane/base/path.hpp"
#include "brisvane/platform/file_system.hpp"

namespace brisvane::platform {

/// The failure that `GetLastError` tells of.
[[nodiscard]] inline auto last_error() {
    return fail(IoError::from_os(static_cast<int>(::GetLastError())));
}

std::wstring to_wide(std::string_view text);
/// Nothing when the text holds an unpaired surrogate.
std::optional<std::string> from_wide(std::wstring_view text);

/// The text of a call that takes a buffer and its size, and answers with the length written, with at least
/// the size when that is too small, or with 0 for a failure.
template <class Call>
IoResult<std::wstring> read_wide_text(Call call) {
    std::wstring text(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = call(text.data(), static_cast<DWORD>(text.size()));
        if (length == 0) return last_error();
        const bool fits = length < text.size();
        text.resize(fits ? length : 2 * std::size_t{length});
        if (fits) return text;
    }
}

/// The path as the file functions take it, in the extended form when it is too long for the plain one.
IoResult<std::wstring> system_path(const Path& path);

/// `CreateFileW`, sharing everything with other openers.
IoResult<HANDLE> open_handle(const Path& path, DWORD access, DWORD disposition, DWORD flags);

IoResult<Metadata> metadata_of(HANDLE handle);

}  // namespace brisvane::platform

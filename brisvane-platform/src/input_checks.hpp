#pragma once

#include "brisvane/base/io_error.hpp"
#include "brisvane/base/path.hpp"
#include "brisvane/platform/file_system.hpp"

namespace brisvane::platform {

/// Refuses a path with a NUL in it: the system would stop there and work on another file.
inline IoResult<void> check_no_nul(const Path& path) {
    if (path.native().find(Path::value_type{}) == Path::string_type::npos) return {};
    return fail(IoError{IoErrorKind::InvalidInput, std::string(PATH_HAS_NUL_TEXT)});
}

inline IoResult<void> check_not_folder(const Metadata& metadata) {
    if (metadata.kind != FileKind::Folder) return {};
    return fail(IoError{IoErrorKind::IsADirectory, std::string(IS_A_FOLDER_TEXT)});
}

/// Refuses to read from a folder, a pipe or a device in place of a file: a pipe or a device may never end.
inline IoResult<void> check_regular(const Metadata& metadata) {
    BRISVANE_TRY(check_not_folder(metadata));
    if (metadata.kind == FileKind::File) return {};
    if (metadata.kind == FileKind::Link)
        return fail(IoError{IoErrorKind::InvalidInput, std::string(IS_A_LINK_TEXT)});
    return fail(IoError{IoErrorKind::InvalidInput, std::string(NOT_A_REGULAR_FILE_TEXT)});
}

inline IoError argument_not_unicode() {
    return {IoErrorKind::InvalidInput, "an argument is not valid Unicode text"};
}

}  // namespace brisvane::platform

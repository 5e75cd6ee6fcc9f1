#pragma once

#include "brisvane/base/io_error.hpp"
#include "brisvane/base/path.hpp"

namespace brisvane::platform {

/// Refuses a path with a NUL in it: the system would stop there and work on another file.
inline IoResult<void> check_no_nul(const Path& path) {
    if (path.native().find(Path::value_type{}) == Path::string_type::npos) return {};
    return fail(IoError{IoErrorKind::InvalidInput, "the path contains a NUL character"});
}

inline IoError argument_not_unicode() {
    return {IoErrorKind::InvalidInput, "an argument is not valid Unicode text"};
}

}  // namespace brisvane::platform

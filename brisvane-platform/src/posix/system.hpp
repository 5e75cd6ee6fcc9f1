#pragma once

#include <cerrno>

#include <sys/stat.h>

#include "brisvane/base/io_error.hpp"
#include "brisvane/platform/file_system.hpp"

namespace brisvane::platform {

/// The failure that `errno` tells of.
[[nodiscard]] inline auto last_error() {
    return fail(IoError::from_os(errno));
}

/// The result of a system call that answers -1 for a failure, repeated while signals interrupt it.
template <class Call>
auto system_call(Call call) -> IoResult<decltype(call())> {
    for (;;) {
        const auto result = call();
        if (result != -1) return result;
        if (errno != EINTR) return last_error();
    }
}

/// The permissions of an owner-only temporary file until it takes its target's name: its owner may write it
/// through the descriptor it was made with, and nobody may open it.
inline constexpr mode_t UNFINISHED_MODE = S_IWUSR;

Metadata metadata_from(const struct stat& status);

}  // namespace brisvane::platform

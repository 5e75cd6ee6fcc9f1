#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "brisvane/base/path.hpp"
#include "brisvane/base/result.hpp"
#include "settings/text_lines.hpp"

namespace brisvane::app {

inline constexpr std::size_t MAX_NOTICES_BYTES = 16U << 20;

struct NoticesFile {
    Path path;
    TextLines lines;
};

/// The error tells the user why there is none.
using NoticesText = Result<NoticesFile, std::string>;

/// Reads the THIRD-PARTY-NOTICES.txt that came with the program.
NoticesText third_party_notices(const std::optional<Path>& program);

}  // namespace brisvane::app

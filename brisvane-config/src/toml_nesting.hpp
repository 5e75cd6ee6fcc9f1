#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "brisvane/config/files.hpp"

namespace brisvane::config {

/// The offset at which the text first nests deeper. Past a syntax error the answer means little, but no
/// parser gets there.
std::optional<std::size_t> find_excess_nesting(std::string_view text);

}  // namespace brisvane::config

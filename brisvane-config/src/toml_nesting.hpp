#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace brisvane::config {

/// The most levels that table headers, dotted keys, arrays and inline tables may add up to. The parser and
/// the destructors of its tree recurse once a level, and it sets no limit on keys itself.
inline constexpr std::size_t MAX_TOML_NESTING = 128;

/// The offset at which the text first nests deeper. Past a syntax error the answer means little, but no
/// parser gets there.
std::optional<std::size_t> find_excess_nesting(std::string_view text);

}  // namespace brisvane::config

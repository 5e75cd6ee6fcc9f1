#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "brisvane/base/result.hpp"
#include "brisvane/config/error.hpp"
#include "brisvane/config/toml_value.hpp"

namespace brisvane::config {

struct SyntaxError {
    SyntaxProblem problem = SyntaxProblem::Other;
    /// The parser's own words, for `Other`; they repeat nothing from the text.
    std::string message;
    std::size_t line = 0;
    std::size_t column = 0;
};

/// The top table of a TOML 1.1 text, which may begin with a byte-order mark.
Result<TomlTable, SyntaxError> parse_toml(std::string_view text);

}  // namespace brisvane::config

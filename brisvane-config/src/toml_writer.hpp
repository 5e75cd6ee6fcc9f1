#pragma once

#include <string>

#include "brisvane/base/result.hpp"
#include "brisvane/config/error.hpp"
#include "brisvane/config/toml_value.hpp"

namespace brisvane::config {

/// The text of a document in the layout of all settings files: in each table the plain values first and then
/// the tables, both in their given order, and arrays of two or more elements one element a line. It fails
/// with the reason when the text could not be read back.
Result<std::string, SerializeProblem> write_toml(const TomlTable& document);

}  // namespace brisvane::config

/*
 * Defines the equality of TomlValue as the default memberwise comparison.
 */
#include "brisvane/config/toml_value.hpp"

namespace brisvane::config {

bool TomlValue::operator==(const TomlValue& other) const = default;

}  // namespace brisvane::config

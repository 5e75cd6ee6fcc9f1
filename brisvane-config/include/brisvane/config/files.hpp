#pragma once

// Where the settings files are, and how one is read and replaced.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "brisvane/base/path.hpp"
#include "brisvane/config/error.hpp"

namespace brisvane::config {

inline constexpr std::string_view CONFIG_FILE_NAME = "config.toml";
inline constexpr std::string_view PROFILES_FILE_NAME = "profiles.toml";
inline constexpr std::string_view STATE_FILE_NAME = "state.toml";

inline constexpr std::size_t MAX_SETTINGS_FILE_BYTES = 16U << 20;
/// The most levels that table headers, dotted keys, arrays and inline tables may add up to. The parser and
/// the destructors of its tree recurse once a level, and it sets no limit on keys itself.
inline constexpr std::size_t MAX_TOML_NESTING = 128;

/// The user's configuration folder, which need not exist.
ConfigResult<Path> config_dir();

/// The whole file as UTF-8 text, or nothing when it does not exist.
ConfigResult<std::optional<std::string>> read_settings_file(const Path& path);

/// `platform::write_atomically`, failing with `ConfigError::Io`.
ConfigResult<void> write_atomically(const Path& target, std::string_view bytes);

}  // namespace brisvane::config

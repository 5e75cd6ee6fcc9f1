/*
 * Finds the settings folder and moves whole settings files between disk and memory, translating
 * platform errors into `ConfigError`.
 */
#include "brisvane/config/files.hpp"

#include "brisvane/base/utf8.hpp"
#include "brisvane/platform/file.hpp"
#include "brisvane/platform/temporary_file.hpp"
#include "brisvane/platform/user_folders.hpp"

namespace brisvane::config {

ConfigResult<Path> config_dir() {
    auto folders = platform::project_dirs();
    if (!folders) return fail(ConfigError{ConfigError::NoConfigDir{}});
    return std::move(folders->config_dir);
}

// Has three outcomes: the text, no value when the file does not exist, or an error. Callers can
// thus tell a first start from an unreadable file.
ConfigResult<std::optional<std::string>> read_settings_file(const Path& path) {
    auto content = platform::read_whole_file(path, MAX_SETTINGS_FILE_BYTES);
    if (!content && content.error().kind == IoErrorKind::NotFound) return std::nullopt;
    if (!content) return fail(ConfigError{ConfigError::Io{path, content.error()}});

    std::optional<std::string> text = std::move(*content);
    // The platform call succeeded but gave no content, which is how it reports a file over the
    // limit.
    if (!text) return fail(ConfigError{ConfigError::TooLarge{path, MAX_SETTINGS_FILE_BYTES}});
    if (!is_valid_utf8(*text)) return fail(ConfigError{ConfigError::NotUtf8{path}});
    return text;
}

ConfigResult<void> write_atomically(const Path& target, std::string_view bytes) {
    return map_error(platform::write_atomically(target, bytes_of(bytes)),
                     [](const platform::AtomicWriteError& failed) {
                         // Names the path from the failure, which need not be `target`.
                         return ConfigError{ConfigError::Io{failed.path, failed.error}};
                     });
}

}  // namespace brisvane::config

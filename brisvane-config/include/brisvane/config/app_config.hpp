#pragma once

// The content of config.toml. Each member bears the name of its key.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brisvane/base/path.hpp"
#include "brisvane/config/auth_method.hpp"
#include "brisvane/config/background.hpp"
#include "brisvane/config/color_scheme.hpp"
#include "brisvane/config/error.hpp"
#include "brisvane/config/issue.hpp"
#include "brisvane/config/toml_value.hpp"

namespace brisvane::config {

enum class Language : std::uint8_t { EnUs, Ja, Auto };

inline constexpr Bounds FONT_SIZE_BOUNDS{4, 200};

struct FontConfig {
    /// Absent for the platform's default terminal font.
    std::optional<std::string> family;
    float size = 14;
    /// Families for the characters that `family` lacks, in order.
    std::vector<std::string> fallback;
    TomlTable extra;

    bool operator==(const FontConfig&) const = default;
};

inline constexpr Bounds COLUMNS_BOUNDS{10, 1000};
inline constexpr Bounds ROWS_BOUNDS{2, 500};
inline constexpr Bounds SCROLLBACK_LINES_BOUNDS{0, 1'000'000};

struct TerminalConfig {
    std::uint16_t columns = 80;
    std::uint16_t rows = 24;
    std::uint32_t scrollback_lines = 10'000;
    TomlTable extra;

    bool operator==(const TerminalConfig&) const = default;
};

enum class LogFormat : std::uint8_t { Raw, Text };

struct LoggingConfig {
    /// Absent for "logs" in the data folder.
    std::optional<Path> directory;
    std::string file_name = "{profile}_{host}_{date}_{time}.log";
    LogFormat format = LogFormat::Text;
    bool timestamps = false;
    TomlTable extra;

    bool operator==(const LoggingConfig&) const = default;
};

struct RecordingConfig {
    /// Absent for "recordings" in the data folder.
    std::optional<Path> directory;
    std::string file_name = "{profile}_{host}_{date}_{time}.ttyrec";
    TomlTable extra;

    bool operator==(const RecordingConfig&) const = default;
};

/// Limits on the inline images that a server sends.
struct ImageLimits {
    std::uint64_t max_encoded_bytes = 16U << 20;
    std::uint64_t max_pixels = 16U << 20;
    /// Beyond this, a terminal drops its oldest images.
    std::uint64_t max_session_bytes = 256U << 20;
    TomlTable extra;

    bool operator==(const ImageLimits&) const = default;
};

/// Whether, and how much, a server may write to the clipboard.
struct ClipboardConfig {
    bool osc52_write = false;
    std::uint32_t osc52_max_bytes = 64U << 10;
    TomlTable extra;

    bool operator==(const ClipboardConfig&) const = default;
};

enum class MenuKeys : std::uint8_t {
    /// Alt pressed and released, then the letter; Alt+letter goes to the server.
    AltThenLetter,
    AltLetter,
};

struct KeyboardConfig {
    MenuKeys menu_keys = MenuKeys::AltThenLetter;
    bool f10_opens_menu = true;
    TomlTable extra;

    bool operator==(const KeyboardConfig&) const = default;
};

struct AppearanceConfig {
    bool transparent_windows = false;
    Background background;
    TomlTable extra;

    bool operator==(const AppearanceConfig&) const = default;
};

inline constexpr Bounds TRANSFER_NOTICE_SECONDS_BOUNDS{0, 3600};

struct NotificationConfig {
    /// 0 keeps a finished transfer's notice until the user closes it.
    std::uint32_t transfer_notice_seconds = 0;
    bool os_notifications = false;
    TomlTable extra;

    bool operator==(const NotificationConfig&) const = default;
};

struct StartupConfig {
    bool restore_workspace = true;
    TomlTable extra;

    bool operator==(const StartupConfig&) const = default;
};

struct AuthConfig {
    /// Tried in this order; a method that is not listed is not used.
    std::vector<AuthMethod> methods{ALL_AUTH_METHODS.begin(), ALL_AUTH_METHODS.end()};
    TomlTable extra;

    bool operator==(const AuthConfig&) const = default;
};

struct AppConfig {
    Language language = Language::Auto;
    FontConfig font;
    TerminalConfig terminal;
    ColorConfig colors;
    LoggingConfig logging;
    RecordingConfig recording;
    ImageLimits images;
    ClipboardConfig clipboard;
    KeyboardConfig keyboard;
    AppearanceConfig appearance;
    NotificationConfig notifications;
    StartupConfig startup;
    AuthConfig auth;
    TomlTable extra;

    bool operator==(const AppConfig&) const = default;
};

/// Whether the user interface is Japanese, given the setting and the system's language name, such as "ja-JP".
bool resolve_ui_language(Language language, std::optional<std::string_view> system_language);

/// Every problem of the settings, warnings included.
IssueList validate_app_config(const AppConfig& config);

/// The valid settings that the text of a config.toml holds; `path` only names the file in errors.
ConfigResult<AppConfig> parse_config(const Path& path, std::string_view text);

/// The text of config.toml, or why there is none that could be read back.
Result<std::string, SerializeProblem> serialize_config_file(const AppConfig& config);

}  // namespace brisvane::config

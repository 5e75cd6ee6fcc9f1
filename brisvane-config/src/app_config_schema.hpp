/*
 * Describes the application settings as compile-time tables that tie each key of the file to a
 * member and, where needed, to a check or to bounds. The record schemas stand above the one for
 * AppConfig, whose fields are those records, because a specialisation must be declared before
 * anything instantiates it. Enumerations get their file spellings from SPELLINGS. The order in
 * which problems are listed comes from check_record and not from the order of the fields here.
 */
#pragma once

#include "background_schema.hpp"
#include "brisvane/config/app_config.hpp"
#include "color_scheme_schema.hpp"
#include "schema.hpp"

namespace brisvane::config {

// The order is part of the meaning, since decode casts the position to a Language: "auto" stands
// at 2. Reordering the spellings without the enumerators would make existing files select another
// language.
template <>
inline constexpr std::array<std::string_view, 3> SPELLINGS<Language>{"en-US", "ja", "auto"};
template <>
inline constexpr std::array<std::string_view, 2> SPELLINGS<LogFormat>{"raw", "text"};
template <>
inline constexpr std::array<std::string_view, 2> SPELLINGS<MenuKeys>{"alt-then-letter", "alt-letter"};
// These spellings are what a settings file contains, so changing one changes which files can be
// read.
template <>
inline constexpr std::array<std::string_view, 4> SPELLINGS<AuthMethod>{"agent", "public-key",
                                                                       "keyboard-interactive", "password"};

/// A language that this build lacks reads as `Auto`.
Decoded decode(TomlValue& value, Language& language);

/// At least one, and none twice.
void check_auth_methods(IssueList& issues, const KeyPath& path, const std::vector<AuthMethod>& methods);

// The family goes through the check for free text, which allows spaces but reports an empty name.
template <>
inline constexpr Schema SCHEMA<FontConfig>{
    "FontConfig",
    field("family", &FontConfig::family, push_disallowed_chars_issue),
    field("size", &FontConfig::size, FONT_SIZE_BOUNDS),
    field("fallback", &FontConfig::fallback, push_disallowed_chars_issue),
};

template <>
inline constexpr Schema SCHEMA<TerminalConfig>{
    "TerminalConfig",
    field("columns", &TerminalConfig::columns, COLUMNS_BOUNDS),
    field("rows", &TerminalConfig::rows, ROWS_BOUNDS),
    field("scrollback_lines", &TerminalConfig::scrollback_lines, SCROLLBACK_LINES_BOUNDS),
};

// The format and the timestamps carry no check of their own. The directory is refused when it is
// empty or on the network, the file name when it is empty or holds disallowed characters.
template <>
inline constexpr Schema SCHEMA<LoggingConfig>{
    "LoggingConfig",
    field("directory", &LoggingConfig::directory, push_network_path_issue),
    field("file_name", &LoggingConfig::file_name, push_disallowed_chars_issue),
    field("format", &LoggingConfig::format),
    field("timestamps", &LoggingConfig::timestamps),
};

template <>
inline constexpr Schema SCHEMA<RecordingConfig>{
    "RecordingConfig",
    field("directory", &RecordingConfig::directory, push_network_path_issue),
    field("file_name", &RecordingConfig::file_name, push_disallowed_chars_issue),
};

// The lower bound of 1 rules out zero as a way to switch a limit off. The upper bounds come to
// 134,217,728 bytes, 268,435,456 pixels and 2,147,483,648 bytes; the last is one more than a
// signed 32-bit integer holds, so the shift has to be done on a long long.
template <>
inline constexpr Schema SCHEMA<ImageLimits>{
    "ImageLimits",
    field("max_encoded_bytes", &ImageLimits::max_encoded_bytes, Bounds{1, 128LL << 20}),
    field("max_pixels", &ImageLimits::max_pixels, Bounds{1, 256LL << 20}),
    field("max_session_bytes", &ImageLimits::max_session_bytes, Bounds{1, 2LL << 30}),
};

// The size may run from 1 to 1,048,576 bytes, both included.
template <>
inline constexpr Schema SCHEMA<ClipboardConfig>{
    "ClipboardConfig",
    field("osc52_write", &ClipboardConfig::osc52_write),
    field("osc52_max_bytes", &ClipboardConfig::osc52_max_bytes, Bounds{1, 1LL << 20}),
};

template <>
inline constexpr Schema SCHEMA<KeyboardConfig>{
    "KeyboardConfig",
    field("menu_keys", &KeyboardConfig::menu_keys),
    field("f10_opens_menu", &KeyboardConfig::f10_opens_menu),
};

template <>
inline constexpr Schema SCHEMA<AppearanceConfig>{
    "AppearanceConfig",
    field("transparent_windows", &AppearanceConfig::transparent_windows),
    field("background", &AppearanceConfig::background),
};

template <>
inline constexpr Schema SCHEMA<NotificationConfig>{
    "NotificationConfig",
    field("transfer_notice_seconds", &NotificationConfig::transfer_notice_seconds,
          TRANSFER_NOTICE_SECONDS_BOUNDS),
    field("os_notifications", &NotificationConfig::os_notifications),
};

template <>
inline constexpr Schema SCHEMA<StartupConfig>{
    "StartupConfig",
    field("restore_workspace", &StartupConfig::restore_workspace),
};

// The check gets the whole list, because a missing or repeated method cannot be seen from one
// element.
template <>
inline constexpr Schema SCHEMA<AuthConfig>{
    "AuthConfig",
    field("methods", &AuthConfig::methods, check_auth_methods),
};

// The keys here are the top level of the settings file. A new field that has a check, or whose
// record has one, must also be named in check_record, which lists the fields it visits one by one.
template <>
inline constexpr Schema SCHEMA<AppConfig>{
    "AppConfig",
    field("language", &AppConfig::language),
    field("font", &AppConfig::font),
    field("terminal", &AppConfig::terminal),
    field("colors", &AppConfig::colors),
    field("logging", &AppConfig::logging),
    field("recording", &AppConfig::recording),
    field("images", &AppConfig::images),
    field("clipboard", &AppConfig::clipboard),
    field("keyboard", &AppConfig::keyboard),
    field("appearance", &AppConfig::appearance),
    field("notifications", &AppConfig::notifications),
    field("startup", &AppConfig::startup),
    field("auth", &AppConfig::auth),
};

/// The issues have an order of their own, and the first decides which settings page opens.
void check_record(IssueList& issues, const KeyPath& path, const AppConfig& config);

}  // namespace brisvane::config

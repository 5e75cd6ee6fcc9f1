#pragma once

#include "brisvane/config/color_scheme.hpp"
#include "schema.hpp"

namespace brisvane::config {

template <>
inline constexpr Schema SCHEMA<ColorScheme>{
    "ColorScheme",
    field("name", &ColorScheme::name, push_disallowed_chars_issue).required(),
    field("foreground", &ColorScheme::foreground).required(),
    field("background", &ColorScheme::background).required(),
    field("cursor", &ColorScheme::cursor).required(),
    field("ansi", &ColorScheme::ansi).required(),
};

/// No name may be a built-in or an earlier one, in any letter case.
void check_color_schemes(IssueList& issues, const KeyPath& path, const std::vector<ColorScheme>& schemes);

template <>
inline constexpr Schema SCHEMA<ColorConfig>{
    "ColorConfig",
    field("scheme", &ColorConfig::scheme, push_disallowed_chars_issue),
    field("schemes", &ColorConfig::schemes, check_color_schemes).sparse(),
};

/// Warns also of a scheme in use that does not exist.
void check_record(IssueList& issues, const KeyPath& path, const ColorConfig& colors);

}  // namespace brisvane::config

#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "brisvane/base/rgb.hpp"
#include "brisvane/config/toml_value.hpp"

namespace brisvane::config {

struct ColorScheme {
    std::string name;
    Rgb foreground;
    Rgb background;
    Rgb cursor;
    /// The eight normal colours in SGR order, then their bright forms.
    std::array<Rgb, 16> ansi;
    TomlTable extra;

    bool operator==(const ColorScheme&) const = default;
};

struct ColorConfig {
    /// The name of the scheme in use.
    std::string scheme = "default";
    /// The user's own schemes.
    std::vector<ColorScheme> schemes;
    TomlTable extra;

    bool operator==(const ColorConfig&) const = default;
};

/// "default", then "light".
std::span<const ColorScheme> builtin_color_schemes();

/// The built-in or else the user's scheme of exactly this name, or null.
const ColorScheme* find_color_scheme(const ColorConfig& colors, std::string_view name);

/// The scheme in use: the one that `colors.scheme` names, or else "default".
const ColorScheme& active_color_scheme(const ColorConfig& colors);

}  // namespace brisvane::config

#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "brisvane/term/options.hpp"

namespace brisvane::term {

/// The user's palette and xterm's further 240 colours, under whatever the application has put over them.
class ColorTable {
public:
    /// The slots 0 to 255 are the indexed colours; these follow them.
    static constexpr int FOREGROUND = 256;
    static constexpr int BACKGROUND = 257;
    static constexpr int CURSOR = 258;

    explicit ColorTable(const Palette& palette) { set_palette(palette); }
    void set_palette(const Palette& palette);

    [[nodiscard]] Rgb operator[](int slot) const { return overrides_[slot].value_or(standard_[slot]); }
    void set(int slot, Rgb color) { overrides_[slot] = color; }
    void reset(int slot) { overrides_[slot].reset(); }
    void reset_all() { overrides_.fill(std::nullopt); }

private:
    std::array<Rgb, CURSOR + 1> standard_;
    std::array<std::optional<Rgb>, CURSOR + 1> overrides_;
};

/// Reads `rgb:r/g/b` or `#rgb`, with one to four hexadecimal digits a channel.
std::optional<Rgb> parse_color_spec(std::string_view spec);
/// The form `rgb:rrrr/gggg/bbbb`, in which colour queries are answered.
std::string color_spec(Rgb color);

}  // namespace brisvane::term

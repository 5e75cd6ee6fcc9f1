/*
 * Fills the standard colours from a palette and from computed values, and converts colours to and
 * from their text form. Parsing splits a spec into three channels, scales each to eight bits and
 * gives nothing if any of them fails.
 */
#include "color_table.hpp"

#include <algorithm>

#include <fmt/core.h>

#include "brisvane/base/text.hpp"

namespace brisvane::term {
namespace {

constexpr int FIRST_OF_CUBE = 16;
constexpr int FIRST_GREY = 232;

Rgb extended_color(int index) {
    if (index >= FIRST_GREY) {
        // The greys run from 8 at index 232 to 238 at index 255.
        const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - FIRST_GREY));
        return {grey, grey, grey};
    }
    constexpr std::array<std::uint8_t, 6> LEVELS{0, 95, 135, 175, 215, 255};
    const int place = index - FIRST_OF_CUBE;
    // The place is a number of three base-6 digits, red first: index 208 is place 192, with digits
    // 5, 2 and 0, hence 255, 135, 0.
    return {LEVELS[place / 36], LEVELS[place / 6 % 6], LEVELS[place % 6]};
}

/// In the `rgb:` form the digits are a fraction of their largest value; in the `#` form, the leading bits.
std::optional<std::uint8_t> parse_channel(std::string_view digits, bool fraction) {
    const auto value = parse_integer<unsigned>(digits, 16);
    if (!value || digits.size() > 4) return std::nullopt;
    // One digit `f` has a range of 16: as a fraction it gives 255, as leading bits 240. With at
    // most four digits the products below still fit in 32 bits.
    const unsigned range = 1U << 4 * digits.size();
    return static_cast<std::uint8_t>((fraction ? *value * 0xFFFF / (range - 1) : *value * 0x10000 / range) >>
                                     8);
}

}  // namespace

// Leaves the overrides alone, so colours that were set over the palette still show.
void ColorTable::set_palette(const Palette& palette) {
    std::ranges::copy(palette.ansi, standard_.begin());
    for (int index = FIRST_OF_CUBE; index < FOREGROUND; ++index) standard_[index] = extended_color(index);
    standard_[FOREGROUND] = palette.foreground;
    standard_[BACKGROUND] = palette.background;
    standard_[CURSOR] = palette.cursor;
}

std::optional<Rgb> parse_color_spec(std::string_view spec) {
    const bool fractions = spec.starts_with("rgb:");
    std::vector<std::string_view> channels;
    if (fractions) {
        channels = split(spec.substr(4), '/');
    } else if (spec.starts_with('#') && spec.size() % 3 == 1) {
        const std::size_t digits = spec.size() / 3;
        channels = {spec.substr(1, digits), spec.substr(1 + digits, digits), spec.substr(1 + 2 * digits)};
    }
    if (channels.size() != 3) return std::nullopt;

    const auto red = parse_channel(channels[0], fractions);
    const auto green = parse_channel(channels[1], fractions);
    const auto blue = parse_channel(channels[2], fractions);
    if (!red || !green || !blue) return std::nullopt;
    return Rgb{*red, *green, *blue};
}

std::string color_spec(Rgb color) {
    // Doubling each byte makes 5f into 5f5f, which `parse_color_spec` reads back as 5f.
    return fmt::format("rgb:{0:02x}{0:02x}/{1:02x}{1:02x}/{2:02x}{2:02x}", color.red, color.green,
                       color.blue);
}

}  // namespace brisvane::term

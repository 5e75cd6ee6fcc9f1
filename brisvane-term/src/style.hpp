#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "brisvane/base/rgb.hpp"
#include "brisvane/term/screen_copy.hpp"

namespace brisvane::term {

/// A colour as the application named it. It is resolved when it is shown, so that it follows the palette. Its
/// value never has more bits than its kind uses, which the history's packing relies on.
class Color {
public:
    enum class Kind : std::uint8_t {
        Default,
        /// One of the first eight, which bold text shows in their bright form.
        Basic,
        Indexed,
        Direct,
    };

    Color() = default;
    /// Indices and channels are from 0 to 255.
    static constexpr Color basic(int index) { return {Kind::Basic, static_cast<std::uint32_t>(index)}; }
    static constexpr Color indexed(int index) { return {Kind::Indexed, static_cast<std::uint32_t>(index)}; }
    static constexpr Color direct(int red, int green, int blue) {
        return {Kind::Direct, static_cast<std::uint32_t>(red << 16 | green << 8 | blue)};
    }

    [[nodiscard]] Kind kind() const { return static_cast<Kind>(bits_ >> 24); }
    [[nodiscard]] std::uint8_t index() const { return byte(0); }
    [[nodiscard]] Rgb rgb() const { return {byte(2), byte(1), byte(0)}; }

private:
    constexpr Color(Kind kind, std::uint32_t value) : bits_(static_cast<std::uint32_t>(kind) << 24 | value) {}
    [[nodiscard]] std::uint8_t byte(int place) const { return static_cast<std::uint8_t>(bits_ >> 8 * place); }

    std::uint32_t bits_ = 0;
};

enum class Attribute : std::uint8_t { Bold, Faint, Italic, Inverse, Hidden, Strikeout };

/// How a cell looks.
struct Style {
    Color foreground;
    Color background;
    Color underline_color;
    UnderlineKind underline = UnderlineKind::None;
    std::uint8_t attributes = 0;
    /// Fills the record to 16 bytes, which are copied and compared in one step. A style's own are 0; a run
    /// of cells in one style keeps where it ends there.
    std::uint16_t spare = 0;

    [[nodiscard]] bool has(Attribute attribute) const { return (attributes & mask(attribute)) != 0; }
    void set(Attribute attribute, bool on) {
        attributes =
            static_cast<std::uint8_t>(on ? attributes | mask(attribute) : attributes & ~mask(attribute));
    }

    bool operator==(const Style& other) const { return std::memcmp(this, &other, sizeof other) == 0; }

private:
    static unsigned mask(Attribute attribute) { return 1U << static_cast<unsigned>(attribute); }
};

static_assert(std::has_unique_object_representations_v<Style>, "styles are compared and packed as bytes");

}  // namespace brisvane::term

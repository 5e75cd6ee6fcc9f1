#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "parser.hpp"
#include "style.hpp"

namespace brisvane::term {

/// How each code changes the pen. The codes that stand alone, as nearly all do, are applied where the parser
/// hands over their sequence, and the rest by the functions at the end.
namespace rendition {

/// What the rendition of a code without colons does to the pen, as the bits of the pen that it keeps and
/// those that it then sets. Each is applied the same way, without a branch on the code, as the codes in a
/// stream follow no pattern that a branch could learn.
struct Change {
    /// The pen in two words: the foreground and background, then the underline's colour, its kind and the
    /// attributes.
    using Words = std::array<std::uint64_t, 2>;

    Words kept{~std::uint64_t{0}, ~std::uint64_t{0}};
    /// For a code whose colour follows in numbers of its own, the colour's place instead, all ones.
    Words set{};
    /// Whether a colour follows the code in numbers of its own, as it does 38, 48 and 58.
    bool extended = false;
};

/// A part of the pen within its words.
struct Field {
    std::size_t word;
    unsigned shift;
    std::uint64_t mask;
};

static_assert(std::endian::native == std::endian::little);
static_assert(offsetof(Style, foreground) == 0 && offsetof(Style, background) == 4 &&
              offsetof(Style, underline_color) == 8 && offsetof(Style, underline) == 12 &&
              offsetof(Style, attributes) == 13 && sizeof(Style) == sizeof(Change::Words));
inline constexpr Field FOREGROUND{0, 0, 0xFFFF'FFFF};
inline constexpr Field BACKGROUND{0, 32, 0xFFFF'FFFF};
inline constexpr Field UNDERLINE_COLOR{1, 0, 0xFFFF'FFFF};
inline constexpr Field UNDERLINE{1, 32, 0xFF};
inline constexpr Field ATTRIBUTES{1, 40, 0xFF};

constexpr void assign(Change::Words& words, Field field, std::uint64_t value) {
    words[field.word] = (words[field.word] & ~(field.mask << field.shift)) | value << field.shift;
}

constexpr Change& assign(Change& change, Field field, std::uint64_t value) {
    change.kept[field.word] &= ~(field.mask << field.shift);
    assign(change.set, field, value);
    return change;
}

constexpr std::uint64_t bit(Attribute attribute) {
    return std::uint64_t{1} << static_cast<unsigned>(attribute);
}

constexpr Change set(Attribute attribute) {
    Change change;
    change.set[ATTRIBUTES.word] = bit(attribute) << ATTRIBUTES.shift;
    return change;
}

constexpr Change clear(std::uint64_t attributes) {
    Change change;
    change.kept[ATTRIBUTES.word] = ~(attributes << ATTRIBUTES.shift);
    return change;
}

constexpr Change underline(UnderlineKind kind) {
    Change change;
    return assign(change, UNDERLINE, static_cast<std::uint64_t>(kind));
}

constexpr Change color(Field layer, Color color = {}) {
    Change change;
    return assign(change, layer, std::bit_cast<std::uint32_t>(color));
}

constexpr Change extended(Field layer) {
    Change change = color(layer);
    assign(change.set, layer, layer.mask);
    change.extended = true;
    return change;
}

/// Every code from 0 on; the last, which does nothing, stands for all those beyond.
inline constexpr auto CHANGES = [] {
    using enum Attribute;
    std::array<Change, 111> changes{};
    changes[0] = {.kept = {}};
    changes[1] = set(Bold);
    changes[2] = set(Faint);
    changes[3] = set(Italic);
    changes[4] = underline(UnderlineKind::Single);
    changes[7] = set(Inverse);
    changes[8] = set(Hidden);
    changes[9] = set(Strikeout);
    changes[21] = underline(UnderlineKind::Double);
    changes[22] = clear(bit(Bold) | bit(Faint));
    changes[23] = clear(bit(Italic));
    changes[24] = underline(UnderlineKind::None);
    changes[27] = clear(bit(Inverse));
    changes[28] = clear(bit(Hidden));
    changes[29] = clear(bit(Strikeout));
    for (int index = 0; index < 8; ++index) {
        changes[30 + index] = color(FOREGROUND, Color::basic(index));
        changes[40 + index] = color(BACKGROUND, Color::basic(index));
        changes[90 + index] = color(FOREGROUND, Color::indexed(8 + index));
        changes[100 + index] = color(BACKGROUND, Color::indexed(8 + index));
    }
    changes[38] = extended(FOREGROUND);
    changes[48] = extended(BACKGROUND);
    changes[58] = extended(UNDERLINE_COLOR);
    changes[39] = color(FOREGROUND);
    changes[49] = color(BACKGROUND);
    changes[59] = color(UNDERLINE_COLOR);
    return changes;
}();

inline const Change& change_of(unsigned code) {
    // Nearly every code is one of the table's.
    if (code >= CHANGES.size()) [[unlikely]]
        return CHANGES.back();
    return CHANGES[code];
}

inline Change::Words words_of(const Style& pen) {
    Change::Words words;
    std::memcpy(&words, &pen, sizeof words);
    return words;
}

inline void apply(const Change& change, Change::Words& words) {
    for (std::size_t word = 0; word < words.size(); ++word)
        words[word] = (words[word] & change.kept[word]) | change.set[word];
}

/// From the first code on, for numbers that colons join.
void apply_joined(const Parameters& parameters, Style& pen);
/// From the code at `at` on, for a code that numbers of a colour follow.
void apply_from(const Parameters& parameters, std::size_t at, Style& pen);

}  // namespace rendition

/// Changes the pen as the parameters of an SGR sequence say. Unknown and invalid ones change nothing.
inline void apply_graphic_rendition(const Parameters& parameters, Style& pen) {
    using namespace rendition;
    // Codes that each stand alone, as most do, take a loop that has nothing else to keep in its registers;
    // the rest goes on from the first code that a colon joins or that numbers of a colour follow.
    if (parameters.joined() != 0) return apply_joined(parameters, pen);
    const std::uint16_t* const codes = parameters.begin();
    const std::size_t size = parameters.size();
    Change::Words words = words_of(pen);
    for (std::size_t at = 0; at < size; ++at) {
        const Change& change = change_of(codes[at]);
        if (change.extended) {
            std::memcpy(&pen, &words, sizeof pen);
            return apply_from(parameters, at, pen);
        }
        apply(change, words);
    }
    std::memcpy(&pen, &words, sizeof pen);
}

}  // namespace brisvane::term

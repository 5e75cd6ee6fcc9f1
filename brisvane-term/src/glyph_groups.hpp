#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "glyph.hpp"

namespace brisvane::term {

static_assert(sizeof(Glyph) == sizeof(std::uint32_t) && std::is_trivially_copyable_v<Glyph>,
              "glyphs are copied as their bits, eight at a time");

/// The bits of eight glyphs, and the eight bytes of as many narrow ones, as values that the compiler keeps in
/// vector registers.
using EightGlyphs = std::uint32_t __attribute__((vector_size(32)));
using EightBytes = std::uint8_t __attribute__((vector_size(8)));
inline constexpr std::size_t GROUP_SIZE = 8;
using FourGlyphs = std::uint32_t __attribute__((vector_size(16)));
using FourBytes = std::uint8_t __attribute__((vector_size(4)));

/// Calls `take(at)` for groups of eight places that cover `count` of them, which must be at least eight.
/// Where fewer than eight are left, the last eight are taken again, so that no place is taken alone.
template <typename Take>
void for_each_group(std::size_t count, Take&& take) {
    for (std::size_t at = 0; at + GROUP_SIZE < count; at += GROUP_SIZE) take(at);
    take(count - GROUP_SIZE);
}

}  // namespace brisvane::term

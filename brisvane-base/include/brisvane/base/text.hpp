#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brisvane {

/// Unicode's White_Space property.
bool is_white_space(char32_t character);

/// A letter or a digit of any script.
bool is_letter_or_digit(char32_t character);

/// The C0 and C1 controls and DEL.
constexpr bool is_control(char32_t character) {
    return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

/// The invisible marks that change the direction in which the text around them is shown.
constexpr bool is_direction_mark(char32_t character) {
    return character == 0x061C || character == 0x200E || character == 0x200F ||
           (character >= 0x202A && character <= 0x202E) || (character >= 0x2066 && character <= 0x2069);
}

/// Whether some character of the text passes `test`: `contains_character(name, is_control)`.
bool contains_character(std::string_view text, bool (*test)(char32_t));

/// The terminal cells that a character takes: 0 for combining marks and controls, 2 for wide ones.
int character_width(char32_t character);

/// The text without Unicode white space at its ends.
std::string_view trim(std::string_view text);
std::string_view trim_start(std::string_view text);
std::string_view trim_end(std::string_view text);

/// Unicode's full lower-casing, with the final sigma and the dotted capital I.
std::string to_lower(std::string_view text);
std::string to_ascii_lower(std::string_view text);
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

/// The pieces between separators, empty ones included; an empty text is one empty piece.
std::vector<std::string_view> split(std::string_view text, char separator);
/// The runs of characters between white space.
std::vector<std::string_view> split_words(std::string_view text);

/// The text as a string literal: in double quotes, with backslashes, quotes and invisible characters
/// escaped.
std::string quote(std::string_view text);

/// A count of bytes as people read it: "512 B", "1.5 KiB", up to PiB, with one decimal.
std::string format_byte_size(std::uint64_t bytes);

/// The number that the whole text spells, if `T` can hold it. No plus sign and no white space.
template <std::integral T>
std::optional<T> parse_integer(std::string_view text, int base = 10) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace brisvane

/*
 * Decodes, checks and writes UTF-8 and converts it to and from UTF-16. decode_utf8 takes one
 * strict step and reports how many bytes it covers, and the functions that walk UTF-8 advance by
 * that length. Lossy conversions put replacement characters where the strict ones return nullopt.
 */
#include "brisvane/base/utf8.hpp"

#include <algorithm>
#include <cstdint>

namespace brisvane {
namespace {

constexpr bool is_surrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

/// Converts, and tells whether every surrogate was paired.
bool convert_utf16(std::u16string_view text, std::string& out) {
    bool valid = true;
    for (std::size_t at = 0; at < text.size(); ++at) {
        char32_t character = text[at];
        // A high half directly followed by a low half forms one character. A half without its
        // partner stays a surrogate, which clears valid and makes append_utf8 write a replacement.
        if ((character & 0xFC00) == 0xD800 && at + 1 < text.size() && (text[at + 1] & 0xFC00) == 0xDC00) {
            // Each half carries ten bits: D83D DE00 gives 0xF400 | 0x200, and adding 0x10000 makes
            // U+1F600. The increment consumes the second half.
            character = 0x10000 + ((character & 0x3FF) << 10 | (text[++at] & 0x3FFU));
        }
        valid = valid && !is_surrogate(character);
        append_utf8(out, character);
    }
    return valid;
}

}  // namespace

// The text must not be empty. A failure after the lead byte covers just the bytes that fitted: E2
// 82 at the end is Incomplete with length 2, while E2 41 is Invalid with length 1, so the 'A' is
// decoded next.
Utf8Step decode_utf8(std::string_view text) {
    using enum Utf8Step::Status;
    const auto lead = static_cast<std::uint8_t>(text[0]);
    if (lead < 0x80) return {lead, 1, Valid};
    // Continuation bytes can't lead, C0 and C1 could start only overlong forms, and leads above F4
    // would exceed U+10FFFF.
    if (lead < 0xC2 || lead > 0xF4) return {};

    const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The second byte's range is what rules out overlong forms, surrogates and too large values.
    std::uint8_t lowest = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    std::uint8_t highest = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    // Keeps the lead's payload: five bits for length 2, four for 3 and three for 4.
    char32_t character = lead & (0x7FU >> length);
    for (std::size_t at = 1; at < length; ++at) {
        if (at == text.size()) return {REPLACEMENT_CHARACTER, at, Incomplete};
        const auto byte = static_cast<std::uint8_t>(text[at]);
        if (byte < lowest || byte > highest) return {REPLACEMENT_CHARACTER, at, Invalid};
        character = character << 6 | (byte & 0x3FU);
        // The narrowed range applies to the second byte alone; later ones may be any continuation
        // byte.
        lowest = 0x80;
        highest = 0xBF;
    }
    return {character, length, Valid};
}

void append_utf8(std::string& text, char32_t character) {
    if (character < 0x80) return text.push_back(static_cast<char>(character));
    if (is_surrogate(character) || character > 0x10FFFF) character = REPLACEMENT_CHARACTER;
    unsigned following = character < 0x800 ? 1 : character < 0x10000 ? 2 : 3;
    // The low byte of the shifted constant is the lead marker: C0, E0 or F0 for one, two or three
    // following bytes. U+20AC has two and becomes E2 82 AC.
    text.push_back(static_cast<char>(0xFF80U >> following | character >> (6 * following)));
    while (following-- > 0) text.push_back(static_cast<char>(0x80U | (character >> (6 * following) & 0x3FU)));
}

bool is_valid_utf8(std::string_view text) {
    while (!text.empty()) {
        const Utf8Step step = decode_utf8(text);
        if (step.status != Utf8Step::Status::Valid) return false;
        text.remove_prefix(step.length);
    }
    return true;
}

std::string lossy_utf8(std::string_view text) {
    if (is_valid_utf8(text)) return std::string(text);
    std::string valid;
    for (const char32_t character : Characters(text)) append_utf8(valid, character);
    return valid;
}

Utf8Step decode_last_utf8(std::string_view text) {
    for (std::size_t length = 1; length <= std::min<std::size_t>(4, text.size()); ++length) {
        const Utf8Step step = decode_utf8(text.substr(text.size() - length));
        // The suffix must be one whole character. Checking the length rejects a suffix that starts
        // with a shorter character and has stray bytes after it.
        if (step.status == Utf8Step::Status::Valid && step.length == length) return step;
    }
    return {};
}

// Tells how many bytes at the end begin a character that more input could complete. Three is the
// most, since the longest form has four. Complete or malformed endings give 0.
std::size_t incomplete_utf8_tail(std::string_view text) {
    for (std::size_t length = 1; length <= std::min<std::size_t>(3, text.size()); ++length) {
        if (decode_utf8(text.substr(text.size() - length)).status == Utf8Step::Status::Incomplete)
            return length;
    }
    return 0;
}

std::size_t count_characters(std::string_view text) {
    std::size_t count = 0;
    for (; !text.empty(); ++count) text.remove_prefix(decode_utf8(text).length);
    return count;
}

std::string_view first_characters(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    // Advancing by whole steps keeps the cut from falling inside a valid character; a count beyond
    // the end returns everything.
    for (; count > 0 && end < text.size(); --count) end += decode_utf8(text.substr(end)).length;
    return text.substr(0, end);
}

std::optional<std::string> utf8_from_utf16(std::u16string_view text) {
    std::string converted;
    if (!convert_utf16(text, converted)) return std::nullopt;
    return converted;
}

std::string lossy_utf8_from_utf16(std::u16string_view text) {
    std::string converted;
    convert_utf16(text, converted);
    return converted;
}

std::u16string utf16_from_utf8(std::string_view text) {
    std::u16string converted;
    for (const char32_t character : Characters(text)) {
        if (character < 0x10000) {
            converted.push_back(static_cast<char16_t>(character));
        } else {
            converted.push_back(static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10)));
            // Subtracting 0x10000 wouldn't change the low ten bits, so the mask can be applied to
            // the character directly.
            converted.push_back(static_cast<char16_t>(0xDC00 + (character & 0x3FF)));
        }
    }
    return converted;
}

}  // namespace brisvane

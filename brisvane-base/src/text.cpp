/*
 * Classifies, measures, trims, lowercases, splits and quotes UTF-8 text. Most functions decode one
 * character at a time and use utf8proc's categories, while the ASCII variants work on bytes.
 * Trimming and splitting return views into the caller's text, which must outlive them.
 */
#include "brisvane/base/text.hpp"

#include <algorithm>
#include <cstdint>

#include <fmt/core.h>
#include <utf8proc.h>

#include "brisvane/base/utf8.hpp"

namespace brisvane {
namespace {

constexpr char32_t CAPITAL_SIGMA = 0x03A3;
constexpr char32_t FINAL_SIGMA = 0x03C2;
constexpr char32_t CAPITAL_I_WITH_DOT = 0x0130;

utf8proc_category_t category_of(char32_t character) {
    return utf8proc_category(static_cast<utf8proc_int32_t>(character));
}

bool is_cased(char32_t character) {
    const auto category = category_of(character);
    return category == UTF8PROC_CATEGORY_LU || category == UTF8PROC_CATEGORY_LL ||
           category == UTF8PROC_CATEGORY_LT;
}

/// Marks, modifiers and the punctuation that can stand inside a word.
bool is_case_ignorable(char32_t character) {
    switch (category_of(character)) {
        case UTF8PROC_CATEGORY_MN:
        case UTF8PROC_CATEGORY_ME:
        case UTF8PROC_CATEGORY_CF:
        case UTF8PROC_CATEGORY_LM:
        case UTF8PROC_CATEGORY_SK: return true;
        default:
            return std::u32string_view(
                       U"'.:\u00B7\u0387\u055F\u05F4\u2018\u2019\u2024\u2027\uFE13\uFE52\uFE55"
                       U"\uFF07\uFF0E\uFF1A")
                .contains(character);
    }
}

// Skips case-ignorable characters and lets the first other one decide. Text that ends before such
// a character counts as having no cased letter.
bool begins_with_cased_letter(std::string_view text) {
    for (const char32_t character : Characters(text)) {
        if (!is_case_ignorable(character)) return is_cased(character);
    }
    return false;
}

bool is_invisible(char32_t character) {
    switch (category_of(character)) {
        case UTF8PROC_CATEGORY_CC:
        case UTF8PROC_CATEGORY_CF:
        case UTF8PROC_CATEGORY_ZL:
        case UTF8PROC_CATEGORY_ZP: return true;
        default: return false;
    }
}

char ascii_lower(char c) {
    // Bytes of multi-byte characters lie outside this range whether char is signed or not, so
    // UTF-8 text stays intact.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

bool is_letter_or_digit(char32_t character) {
    // Category names are two letters such as "Lu" or "Nd", of which the first is the major class.
    const char major_class = *utf8proc_category_string(static_cast<utf8proc_int32_t>(character));
    return major_class == 'L' || major_class == 'N';
}

bool contains_character(std::string_view text, bool (*test)(char32_t)) {
    for (const char32_t character : Characters(text)) {
        if (test(character)) return true;
    }
    return false;
}

int character_width(char32_t character) {
    // Remote programs lay text out by their C library's widths, from which utf8proc's differ in two ways.
    const bool joining_jamo =
        (character >= 0x1160 && character <= 0x11FF) || (character >= 0xD7B0 && character <= 0xD7FF);
    // These vowels and final consonants are drawn inside the cell of the leading consonant before
    // them.
    if (joining_jamo) return 0;
    const auto code = static_cast<utf8proc_int32_t>(character);
    // Spacing marks are given a column of their own, whatever utf8proc reports.
    return utf8proc_category(code) == UTF8PROC_CATEGORY_MC ? 1 : utf8proc_charwidth(code);
}

std::string_view trim(std::string_view text) {
    return trim_end(trim_start(text));
}

std::string_view trim_start(std::string_view text) {
    while (!text.empty()) {
        const Utf8Step step = decode_utf8(text);
        if (!is_white_space(step.character)) break;
        text.remove_prefix(step.length);
    }
    return text;
}

std::string_view trim_end(std::string_view text) {
    while (!text.empty()) {
        // Decodes backwards by whole characters, so a three-byte space such as U+3000 is removed
        // completely or not at all.
        const Utf8Step step = decode_last_utf8(text);
        if (!is_white_space(step.character)) break;
        text.remove_suffix(step.length);
    }
    return text;
}

std::string to_lower(std::string_view text) {
    // Pure ASCII has none of the special cases below and needs no decoding.
    if (std::ranges::all_of(text, [](char c) { return (c & 0x80) == 0; })) return to_ascii_lower(text);
    std::string lower;
    lower.reserve(text.size());
    // Whether the nearest earlier character that isn't case-ignorable was cased.
    bool after_cased = false;
    while (!text.empty()) {
        const auto [character, length, status] = decode_utf8(text);
        // The character is removed before the sigma test, which must see only what follows it.
        text.remove_prefix(length);
        if (character == CAPITAL_I_WITH_DOT) {
            // This letter lowers to two characters, which utf8proc_tolower can't return because it
            // maps one code point to one.
            lower += "i\u0307";
        } else if (character == CAPITAL_SIGMA && after_cased && !begins_with_cased_letter(text)) {
            // A sigma that ends a word has its own lowercase form. In "ΟΔΟΣ" the last letter
            // follows a cased one with nothing after it, so the result is "οδος", while a sigma
            // standing alone becomes "σ".
            append_utf8(lower, FINAL_SIGMA);
        } else {
            append_utf8(lower,
                        static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(character))));
        }
        // Ignorable characters leave the state alone, so an apostrophe or accent between a letter
        // and a sigma doesn't break the word.
        if (!is_case_ignorable(character)) after_cased = is_cased(character);
    }
    return lower;
}

std::string to_ascii_lower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), ascii_lower);
    return lower;
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    // The projections lower both sides during comparison without copying. Letters outside ASCII
    // must match exactly.
    return std::ranges::equal(a, b, {}, ascii_lower, ascii_lower);
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const std::size_t end = text.find(separator);
        // Empty pieces are kept: "a,,b" gives "a", "" and "b", and empty text gives one empty
        // piece. Without a separator, end is npos and substr takes the rest.
        pieces.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return pieces;
        text.remove_prefix(end + 1);
    }
}

std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> words;
    // Trimming before each round means the text starts with a word character, so no empty word is
    // produced and blank text gives an empty list.
    for (text = trim_start(text); !text.empty(); text = trim_start(text)) {
        std::size_t end = 0;
        while (end < text.size()) {
            const Utf8Step step = decode_utf8(text.substr(end));
            if (is_white_space(step.character)) break;
            end += step.length;
        }
        words.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return words;
}

std::string format_byte_size(std::uint64_t bytes) {
    if (bytes < 1024) return fmt::format("{} B", bytes);
    std::string_view prefixes = "KMGTP";
    double amount = static_cast<double>(bytes) / 1024;
    // The last prefix is never removed, which keeps front() valid. 5368709120 bytes are divided
    // down to 5.0 with "G" in front, while 2^60 bytes stop at "1024.0 PiB".
    for (; amount >= 1024 && prefixes.size() > 1; prefixes.remove_prefix(1)) amount /= 1024;
    return fmt::format("{:.1f} {}iB", amount, prefixes.front());
}

// Escapes quotes and backslashes, so the closing quote can't be confused with content, and makes
// invisible characters readable.
std::string quote(std::string_view text) {
    std::string quoted = "\"";
    for (const char32_t character : Characters(text)) {
        switch (character) {
            case '"': quoted += "\\\""; break;
            case '\\': quoted += "\\\\"; break;
            case '\n': quoted += "\\n"; break;
            case '\r': quoted += "\\r"; break;
            case '\t': quoted += "\\t"; break;
            case '\0': quoted += "\\0"; break;
            default:
                if (is_invisible(character)) {
                    quoted += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(character));
                } else {
                    append_utf8(quoted, character);
                }
        }
    }
    return quoted + '"';
}

}  // namespace brisvane

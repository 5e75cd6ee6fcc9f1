#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace brisvane {

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

/// The first character of some bytes, and how many of them it takes.
struct Utf8Step {
    enum class Status {
        Valid,
        /// `length` bytes can begin no character; together they stand for one U+FFFD.
        Invalid,
        /// The bytes end in the middle of a character that more bytes could complete.
        Incomplete,
    };

    char32_t character = REPLACEMENT_CHARACTER;
    std::size_t length = 1;
    Status status = Status::Invalid;
};

/// Decodes the first character of `text`, which must not be empty. Overlong forms, surrogates and
/// values beyond U+10FFFF are invalid.
Utf8Step decode_utf8(std::string_view text);

/// Decodes the last character of `text`, which must not be empty. Bytes that end no valid character give
/// one U+FFFD for the last byte.
Utf8Step decode_last_utf8(std::string_view text);

/// Appends a character; anything that is not a Unicode scalar value is written as U+FFFD.
void append_utf8(std::string& text, char32_t character);

bool is_valid_utf8(std::string_view text);
/// The text with U+FFFD for each invalid sequence.
std::string lossy_utf8(std::string_view text);
/// How many bytes at the end are an incomplete character, which a stream must hold back.
std::size_t incomplete_utf8_tail(std::string_view text);

/// The text without the U+FEFF that some Windows editors put at the start of a file.
constexpr std::string_view without_byte_order_mark(std::string_view text) {
    constexpr std::string_view MARK = "\xEF\xBB\xBF";
    return text.starts_with(MARK) ? text.substr(MARK.size()) : text;
}

/// The number of characters (not bytes, and not cells).
std::size_t count_characters(std::string_view text);
/// The longest beginning with at most `count` characters.
std::string_view first_characters(std::string_view text, std::size_t count);

/// UTF-16 as UTF-8; nothing when it holds an unpaired surrogate.
std::optional<std::string> utf8_from_utf16(std::u16string_view text);
/// UTF-16 as UTF-8, with U+FFFD for each unpaired surrogate.
std::string lossy_utf8_from_utf16(std::u16string_view text);
/// UTF-8 as UTF-16, with U+FFFD for each invalid sequence.
std::u16string utf16_from_utf8(std::string_view text);

/// `for (char32_t c : Characters(text))` visits each character, with U+FFFD for invalid sequences.
class Characters {
public:
    class Iterator {
    public:
        explicit Iterator(std::string_view rest) : rest_(rest) { decode(); }
        char32_t operator*() const { return step_.character; }
        Iterator& operator++() {
            rest_.remove_prefix(step_.length);
            decode();
            return *this;
        }
        bool operator==(std::default_sentinel_t /*end*/) const { return rest_.empty(); }

    private:
        void decode() {
            if (!rest_.empty()) step_ = decode_utf8(rest_);
        }

        std::string_view rest_;
        Utf8Step step_;
    };

    explicit Characters(std::string_view text) : text_(text) {}
    [[nodiscard]] Iterator begin() const { return Iterator(text_); }
    [[nodiscard]] static std::default_sentinel_t end() { return {}; }

private:
    std::string_view text_;
};

}  // namespace brisvane

/*
 * Converts bytes to and from base64 and hexadecimal text. The two base64 templates hold the bit
 * shifting, and the buffer type decides whether the result lives in ordinary or secret memory.
 * Decoders return nullopt for malformed input instead of a partial result.
 */
#include "brisvane/base/encoding.hpp"

#include <array>

#include "brisvane/base/text.hpp"

namespace brisvane {
namespace {

constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t NOT_A_DIGIT = 0xFF;

// Indexed by any byte value, so decoding needs no range check. The padding sign has no entry of
// its own and counts as a non-digit.
constexpr auto DIGIT_VALUES = [] {
    std::array<std::uint8_t, 256> values{};
    values.fill(NOT_A_DIGIT);
    for (std::uint8_t value = 0; const char digit : ALPHABET)
        values[static_cast<std::uint8_t>(digit)] = value++;
    return values;
}();

template <class Buffer>
Buffer encode(ByteView data, Base64Padding padding) {
    using Unit = Buffer::value_type;
    Buffer text;
    // Room for the fully padded length, so the buffer never grows and leaves no copy of its
    // content in an outgrown block.
    text.reserve((data.size() + 2) / 3 * 4);
    unsigned bits = 0;
    unsigned count = 0;
    for (const std::uint8_t byte : data) {
        bits = bits << 8 | byte;
        // At most four bits are left over from the previous byte, so count peaks at 12. Old high
        // bits stay in the accumulator, and the mask drops them.
        for (count += 8; count >= 6;) text.push_back(static_cast<Unit>(ALPHABET[bits >> (count -= 6) & 63]));
    }
    // The last two or four bits are filled up with zeros. For "k" (0x6B) the loop emits 26, 'a',
    // and the two remaining bits give 48, 'w'.
    if (count > 0) text.push_back(static_cast<Unit>(ALPHABET[bits << (6 - count) & 63]));
    while (padding == Base64Padding::With && text.size() % 4 != 0) text.push_back('=');
    return text;
}

template <class Buffer>
std::optional<Buffer> decode(std::string_view text) {
    // Padding is accepted only where it completes a group of four. Any other '=' stays in the text
    // and fails the digit lookup, as in "aw=".
    if (text.size() % 4 == 0 && text.ends_with('=')) text.remove_suffix(text.ends_with("==") ? 2 : 1);
    // A single leftover digit carries six bits, too few for a byte.
    if (text.size() % 4 == 1) return std::nullopt;
    // Exact size for the unpadded text: 2, 3 and 4 digits give 1, 2 and 3 bytes, which is as often
    // as the loop writes through the iterator.
    Buffer data(text.size() * 3 / 4);
    auto out = data.begin();
    unsigned bits = 0;
    unsigned count = 0;
    for (const std::uint8_t digit : bytes_of(text)) {
        if (DIGIT_VALUES[digit] == NOT_A_DIGIT) return std::nullopt;
        bits = bits << 6 | DIGIT_VALUES[digit];
        count += 6;
        if (count >= 8) *out++ = static_cast<std::uint8_t>(bits >> (count -= 8));
    }
    return data;
}

}  // namespace

std::string base64_encode(ByteView data, Base64Padding padding) {
    return encode<std::string>(data, padding);
}

std::optional<Bytes> base64_decode(std::string_view text) {
    return decode<Bytes>(text);
}

Secret base64_encode_secret(ByteView data) {
    // The temporary buffer lives until the end of this full expression, so the Secret can be built
    // from its characters.
    return Secret(chars_of(encode<SecretBytes>(data, Base64Padding::With)));
}

std::optional<SecretBytes> base64_decode_secret(std::string_view text) {
    return decode<SecretBytes>(text);
}

std::string hex_encode(ByteView data) {
    constexpr std::string_view DIGITS = "0123456789abcdef";
    std::string text;
    text.reserve(data.size() * 2);
    for (const std::uint8_t byte : data) text += {DIGITS[byte >> 4], DIGITS[byte & 15]};
    return text;
}

std::optional<Bytes> hex_decode(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    Bytes data;
    for (; !text.empty(); text.remove_prefix(2)) {
        const auto byte = parse_integer<std::uint8_t>(text.substr(0, 2), 16);
        if (!byte) return std::nullopt;
        data.push_back(*byte);
    }
    return data;
}

}  // namespace brisvane

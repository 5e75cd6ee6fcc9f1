/*
 * Keeps the character set of each slot and turns incoming characters into what the slot in use
 * makes of them, leaving those outside its set as they are.
 */
#include "charset.hpp"

#include <string_view>
#include <utility>

namespace brisvane::term {

void Charsets::designate(int slot, char name) {
    slots_[slot] = name == '0' ? Charset::LineDrawing : name == 'A' ? Charset::British : Charset::Ascii;
}

char32_t Charsets::translate(char32_t character) {
    constexpr std::u32string_view FROM_UNDERSCORE_TO_TILDE = U" ◆▒␉␌␍␊°±␤␋┘┐┌└┼⎺⎻─⎼⎽├┤┴┬│≤≥π≠£·";
    static_assert(FROM_UNDERSCORE_TO_TILDE.size() == '~' - '_' + 1);

    // Every call falls back to the locked slot, so a single shift ends after one character, even
    // an unchanged one.
    const Charset charset = slots_[std::exchange(next_, locked_)];
    if (charset == Charset::LineDrawing && character >= '_' && character <= '~') {
        return FROM_UNDERSCORE_TO_TILDE[character - '_'];
    }
    return charset == Charset::British && character == '#' ? U'£' : character;
}

}  // namespace brisvane::term

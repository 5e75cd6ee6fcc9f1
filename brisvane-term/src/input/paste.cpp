/*
 * Turns pasted text into what a keyboard would send, with line ends as carriage returns and other
 * control characters except tabs left out, and asks for confirmation only where an unbracketed
 * paste holds a carriage return.
 */
#include <string>

#include "brisvane/base/text.hpp"
#include "brisvane/base/utf8.hpp"
#include "brisvane/term/input.hpp"

namespace brisvane::term {

EncodedPaste encode_paste(std::string_view text, bool bracketed) {
    // With ESC gone, the text cannot end the brackets early.
    std::string typed;
    char32_t previous = 0;
    for (const char32_t character : Characters(text)) {
        if (character == '\n') {
            // The `\r` of a pair is already in, so `a\r\nb` gives `a\rb`.
            if (previous != '\r') typed.push_back('\r');
        } else if (character == '\r' || character == '\t' || !is_control(character)) {
            append_utf8(typed, character);
        }
        previous = character;
    }
    if (typed.empty()) return {};
    if (bracketed) return {.bytes = to_bytes("\x1B[200~" + typed + "\x1B[201~")};
    return {.bytes = to_bytes(typed), .needs_confirmation = typed.contains('\r')};
}

}  // namespace brisvane::term

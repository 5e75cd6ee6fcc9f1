// Whatever goes in, and wherever it is cut, only text and the listed sequences come out.

#include "play/safe_output.hpp"

#include <algorithm>

#include "brisvane/base/bytes.hpp"
#include "brisvane/base/result.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/base/utf8.hpp"

using namespace brisvane;
using namespace std::literals;

namespace {

// Empty text passes too, so a sequence without parameters, such as ESC [ m, is accepted.
bool holds_only(std::string_view text, std::string_view characters) {
    return text.find_first_not_of(characters) == std::string_view::npos;
}

// The controls from \a to \r (7 to 13) count as text; the others, such as ESC (27), do not.
bool is_plain_text(std::string_view text) {
    return !contains_character(text, [](char32_t c) { return is_control(c) && (c < '\a' || c > '\r'); });
}

bool is_allowed_control_sequence(std::string_view body, char final_byte) {
    if (final_byte == 'h' || final_byte == 'l') {
        const bool is_private = body.starts_with('?');
        const std::string_view allowed = is_private ? " 1 5 6 7 12 25 47 1047 1048 1049 2026 " : " 4 ";
        // The mode is looked up with a space on each side, so "10" is not found inside "1049", and
        // an empty mode becomes two spaces and is refused.
        return std::ranges::all_of(split(body.substr(is_private ? 1 : 0), ';'), [&](std::string_view mode) {
            return holds_only(mode, "0123456789") && allowed.contains(" "s.append(mode) + ' ');
        });
    }
    if (final_byte == 'q' && body.ends_with(' '))
        return holds_only(body.substr(0, body.size() - 1), "0123456789:;");
    // Here '?' and the space are no longer accepted, so a body of "?1" before 'm' is refused.
    return "@ABCDEFGHIJKLMPSTXZ`adefgmrsu"sv.contains(final_byte) && holds_only(body, "0123456789:;");
}

/// The length of the allowed sequence with which the text after an ESC begins; 0 if there is none.
std::size_t allowed_length(std::string_view text) {
    if (text.empty()) return 0;
    if ("78=>DEHMc"sv.contains(text.front())) return 1;
    if (text.starts_with("(0") || text.starts_with("(B") || text.starts_with(")0") || text.starts_with(")B"))
        return 2;
    if (text.starts_with("]0;") || text.starts_with("]1;") || text.starts_with("]2;")) {
        // The count includes the three characters of "]0;", hence 3 + 1024. Without a '\a' the
        // result is npos, which fails the same bound.
        const std::size_t end = text.find('\a');
        return end <= 3 + 1024 && !contains_character(text.substr(0, end), is_control) ? end + 1 : 0;
    }
    // In "[1;31mred" the search stops at 5, so the body is "1;31", the final byte 'm' and the
    // length 6. An unfinished sequence gives npos, which the bound on the next line refuses before
    // text[end] is read.
    const std::size_t end = text.find_first_not_of("0123456789:;? ", 1);
    if (!text.starts_with('[') || end > 1 + 64) return 0;
    return is_allowed_control_sequence(text.substr(1, end - 1), text[end]) ? end + 1 : 0;
}

// The chunk size must not be 0, or the loop would never advance. Each piece is checked on its own,
// so a character cut by the input may not be let out in halves.
std::string filtered(std::string_view input, std::size_t chunk_size) {
    cli::SafeOutput filter;
    std::string output;
    for (std::size_t start = 0; start < input.size(); start += chunk_size) {
        std::string piece;
        filter.feed(input.substr(start, chunk_size), piece);
        if (!is_valid_utf8(piece)) fatal("a piece of output is not whole UTF-8");
        output += piece;
    }
    filter.finish(output);
    return output;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = chars_of({data, size});
    // The added 1 keeps the chunk size above 0 for empty input and still takes any other input in
    // one piece. The second run uses chunks of 1 to 5 bytes: 3 for a size of 12.
    const std::string output = filtered(input, size + 1);
    if (output != filtered(input, 1 + size % 5)) fatal("the output depends on where the input is cut");

    // The first piece precedes any ESC; every later one begins right after an ESC and so must open
    // with an allowed sequence.
    const auto pieces = split(output, '\x1B');
    if (!is_plain_text(pieces.front())) fatal("a control came through");
    for (const std::string_view piece : std::span(pieces).subspan(1)) {
        const std::size_t length = allowed_length(piece);
        if (length == 0 || !is_plain_text(piece.substr(length))) fatal("a sequence or control came through");
    }
    return 0;
}

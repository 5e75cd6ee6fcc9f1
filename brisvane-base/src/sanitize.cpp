/*
 * Filters text from a remote side for display by dropping direction marks and control characters
 * other than tab and line feed, and by limiting its length.
 */
#include "brisvane/base/sanitize.hpp"

#include <algorithm>

#include "brisvane/base/text.hpp"
#include "brisvane/base/utf8.hpp"

namespace brisvane {
namespace {

constexpr std::size_t MAX_CHARACTERS = 8192;

}  // namespace

std::string sanitize_remote_text(std::string_view text) {
    std::string safe;
    std::size_t kept = 0;
    for (const char32_t character : Characters(text)) {
        // Exactly 8192 kept characters pass without an ellipsis; any further character, even one
        // that would be dropped, adds it.
        if (kept == MAX_CHARACTERS) return safe + "…";
        if (is_direction_mark(character) ||
            (is_control(character) && character != '\t' && character != '\n')) {
            continue;
        }
        append_utf8(safe, character);
        ++kept;
    }
    return safe;
}

std::string sanitize_remote_line(std::string_view text) {
    std::string line = sanitize_remote_text(text);
    std::ranges::replace_if(line, [](char c) { return c == '\t' || c == '\n'; }, ' ');
    return line;
}

void append_remote_text(std::string& said, std::string_view more) {
    // Filtering the joined text applies the limit to the total. Text already cut is cut at the
    // same place again, so ellipses don't pile up.
    said = sanitize_remote_text(said + std::string(more));
}

}  // namespace brisvane

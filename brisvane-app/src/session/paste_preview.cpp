/*
 * Builds a short, readable excerpt of a paste: it splits the text into lines, spells out invisible
 * characters and stops at the limit of lines or of bytes, whichever comes first.
 */
#include "session/paste_preview.hpp"

#include <algorithm>

#include <fmt/core.h>

#include "brisvane/base/text.hpp"
#include "brisvane/base/utf8.hpp"
#include "text/session.hpp"

namespace brisvane::app {
namespace {

constexpr std::size_t MAX_LINES = 40;
constexpr std::size_t MAX_BYTES = 8192;

std::string with_invisibles_shown(std::string_view line) {
    std::string shown;
    for (const char32_t c : Characters(line)) {
        // A zero width space, for instance, becomes <U+200B>.
        if (is_direction_mark(c) || c == 0x200B || c == 0x2060 || c == 0xFEFF) {
            shown += fmt::format("<U+{:04X}>", static_cast<std::uint32_t>(c));
        } else {
            append_utf8(shown, c);
        }
    }
    return shown;
}

}  // namespace

std::string paste_preview(std::string_view pasted) {
    std::vector<std::string_view> lines = split(pasted, '\n');
    // A closing newline leaves an empty last piece that is not counted as a line.
    if (lines.back().empty()) lines.pop_back();

    std::string preview;
    for (std::string_view line : std::span(lines).first(std::min(lines.size(), MAX_LINES))) {
        if (line.ends_with('\r')) line.remove_suffix(1);
        // Cutting first avoids spelling out a huge line in full.
        const std::string shown = with_invisibles_shown(first_characters(line, MAX_BYTES + 1));
        if (preview.size() + shown.size() > MAX_BYTES) {
            preview += first_characters(shown, MAX_BYTES - std::min(preview.size(), MAX_BYTES));
            preview += "…";
            break;
        }
        preview += shown + '\n';
    }
    // A paste of 45 lines gets a note about 5 more.
    if (lines.size() > MAX_LINES) preview += text::more_lines_text(lines.size() - MAX_LINES);
    return std::string(trim_end(preview));
}

}  // namespace brisvane::app

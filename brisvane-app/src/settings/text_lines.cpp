/*
 * Splits a document into sanitized lines that lie end to end in one buffer.
 */
#include "settings/text_lines.hpp"

#include <algorithm>

#include "brisvane/base/sanitize.hpp"

namespace brisvane::app {

TextLines::TextLines(std::string_view document) {
    text_.reserve(document.size());
    while (!document.empty()) {
        const std::string_view line = document.substr(0, document.find('\n'));
        text_ += sanitize_remote_line(line);
        starts_.push_back(static_cast<std::uint32_t>(text_.size()));
        // The clamp covers a last line without LF: for "b", 2 would exceed the 1 left.
        document.remove_prefix(std::min(line.size() + 1, document.size()));
    }
}

}  // namespace brisvane::app

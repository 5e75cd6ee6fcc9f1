/*
 * Turns error text into one line and replaces the values it quotes with a marker. The redaction
 * walks from left to right: at each position it tries the backticked forms, then a double-quoted
 * string, and otherwise copies. After a value it goes on with the text behind the closing mark.
 */
#include "redaction.hpp"

#include <algorithm>
#include <array>

#include "brisvane/base/text.hpp"
#include "brisvane/base/utf8.hpp"

namespace brisvane::config {
namespace {

constexpr std::string_view REDACTED = "<redacted>";
// Copied whole, because its quote would otherwise count as the start of a string and take the text
// up to the next quote with it.
constexpr std::string_view QUOTE_AS_NAME = "`\"`";

// A value in backticks: what announces it, and what shows that a backtick is its last. A character may be a
// backtick itself, so its first is never the last.
struct ValueForm {
    std::string_view opening;
    std::array<std::string_view, 2> closings;
    bool begins_with_any_character = false;
};

constexpr std::array VALUE_FORMS{
    ValueForm{"integer `", {"`"}},
    ValueForm{"floating point `", {"`"}},
    ValueForm{"character `", {"`"}, true},
    ValueForm{"boolean `", {"`"}},
    ValueForm{"unknown variant `", {"`, expected ", "`, there are no variants"}},
};

// Starts at 1 to pass the opening quote, and skips whatever follows a backslash: of `"a\"b" x` it
// leaves ` x`.
std::string_view after_string(std::string_view text) {
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '"') return text.substr(i + 1);
        if (text[i] == '\\') ++i;
    }
    return {};
}

std::string_view after_value(std::string_view text, const ValueForm& form) {
    std::size_t start = form.opening.size();
    if (form.begins_with_any_character && start < text.size())
        start += decode_utf8(text.substr(start)).length;
    for (const std::string_view closing : form.closings) {
        // Forms with one closing leave the second empty, and a search for empty text would match
        // at once, inside the value.
        if (closing.empty()) continue;
        if (const std::size_t end = text.find(closing, start); end != std::string_view::npos) {
            // Drops the backtick alone and keeps the rest of the closing. In "unknown variant
            // `a`b`, expected `c`" the search passes the backtick after a, and ", expected `c`"
            // remains.
            return text.substr(end + 1);
        }
    }
    return {};
}

}  // namespace

std::string one_line_message(std::string_view text) {
    std::string joined;
    for (const std::string_view line : split(text, '\n')) {
        const std::string_view trimmed = trim(line);
        if (!trimmed.empty()) joined.append(joined.empty() ? "" : "; ").append(trimmed);
    }
    return joined;
}

std::string redact_error_values(std::string_view text) {
    std::string safe;
    while (!text.empty()) {
        const auto* form =
            std::ranges::find_if(VALUE_FORMS, [&](auto& f) { return text.starts_with(f.opening); });
        if (form != VALUE_FORMS.end()) {
            safe.append(form->opening).append(REDACTED).append("`");
            text = after_value(text, *form);
        } else if (text.starts_with('"')) {
            safe.append("\"").append(REDACTED).append("\"");
            text = after_string(text);
        } else {
            const std::size_t length = text.starts_with(QUOTE_AS_NAME) ? QUOTE_AS_NAME.size() : 1;
            safe += text.substr(0, length);
            text.remove_prefix(length);
        }
    }
    return safe;
}

}  // namespace brisvane::config

#include "redaction.hpp"

#include <algorithm>
#include <array>

#include "brisvane/base/text.hpp"

namespace brisvane::config {
namespace {

constexpr std::string_view REDACTED = "<redacted>";
constexpr std::string_view QUOTE_AS_NAME = "`\"`";

// A value in backticks: what announces it, and what shows that a backtick is its last.
struct ValueForm {
    std::string_view opening;
    std::string_view closing;
};

constexpr std::array VALUE_FORMS{
    ValueForm{"integer `", "`"},
    ValueForm{"floating point `", "`"},
    ValueForm{"boolean `", "`"},
    ValueForm{"unknown variant `", "`, expected "},
};

std::string_view after_string(std::string_view text) {
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '"') return text.substr(i + 1);
        if (text[i] == '\\') ++i;
    }
    return {};
}

std::string_view after_value(std::string_view text, const ValueForm& form) {
    const std::size_t end = text.find(form.closing, form.opening.size());
    return end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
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

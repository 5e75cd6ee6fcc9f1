#pragma once

// The language of the user interface, and texts that follow it. A string made from a text keeps the
// language it was made in.

#include <cstdint>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace brisvane::app::text {

enum class UiLanguage : std::uint8_t { English, Japanese };

/// English until it is set. Any thread may ask.
UiLanguage ui_language();
void set_ui_language(UiLanguage language);

inline bool is_japanese() {
    return ui_language() == UiLanguage::Japanese;
}

/// A fixed text in both languages. It converts to the wording of the language in force.
class Text {
public:
    consteval Text(std::string_view english, std::string_view japanese)
        : english_(english), japanese_(japanese) {}

    /// For names, marks and codes, which are not translated.
    static consteval Text same(std::string_view both) { return {both, both}; }

    /// Valid for as long as the program runs.
    [[nodiscard]] std::string_view view() const { return is_japanese() ? japanese_ : english_; }
    [[nodiscard]] std::string str() const { return std::string(view()); }

    // NOLINTBEGIN(google-explicit-constructor): a text stands wherever a string does.
    operator std::string_view() const { return view(); }
    operator std::string() const { return str(); }
    // NOLINTEND(google-explicit-constructor)

    bool operator==(std::string_view other) const { return view() == other; }

private:
    std::string_view english_;
    std::string_view japanese_;
};

/// Fills the wording of the language in force; both are checked against the values at compile time. A
/// wording that takes the values in another order numbers them: "{1} {0}".
template <class... Values>
std::string localized(fmt::format_string<const Values&...> english,
                      fmt::format_string<const Values&...> japanese, const Values&... values) {
    return fmt::format(is_japanese() ? japanese : english, values...);
}

}  // namespace brisvane::app::text

template <>
struct fmt::formatter<brisvane::app::text::Text> : formatter<std::string_view> {
    auto format(const brisvane::app::text::Text& text, format_context& context) const {
        return formatter<std::string_view>::format(text.view(), context);
    }
};

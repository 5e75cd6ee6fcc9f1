#pragma once

#include <array>
#include <string_view>
#include <unordered_map>

#include "brisvane/base/utf8.hpp"
#include "brisvane/ui/function_ref.hpp"
#include "brisvane/ui/painter.hpp"
#include "text/face.hpp"

namespace brisvane::ui::detail {

/// A range of a text's bytes, without the line feed or the blank at which it was broken.
struct TextLine {
    std::size_t begin = 0;
    std::size_t end = 0;
    float width = 0;

    [[nodiscard]] std::string_view of(std::string_view text) const { return text.substr(begin, end - begin); }
};

/// Measures, breaks and renders the text of the user interface, for all windows. Measures are in points
/// and do not depend on the display scale, so a layout is the same at every scale.
class Typesetter {
public:
    /// True if that is a change.
    bool prefer_japanese(bool prefer);

    float advance(char32_t character, const TextStyle& style) {
        return letter(character, style.typeface).advance * style.size;
    }
    /// The glyph for a pen that stands `fraction` of a pixel right of its origin. Valid until the next call.
    const Glyph& glyph(char32_t character, const TextStyle& style, float scale, float fraction);

    /// The longest beginning that fits in `width` on one line.
    TextLine fit(std::string_view text, const TextStyle& style, float width);
    /// The longest ending that does.
    TextLine fit_end(std::string_view text, const TextStyle& style, float width);
    /// Of the lines that `break_lines` gives, each as wide as it is rounded up to a whole point.
    Size measure(std::string_view text, const TextStyle& style, float width);
    /// The width of the widest piece of the text that `break_lines` breaks only when a line is narrower.
    float widest_piece(std::string_view text, const TextStyle& style);
    /// Gives `visit` each line, at least one, until it returns false.
    void break_lines(std::string_view text, const TextStyle& style, float width,
                     FunctionRef<bool(const TextLine&)> visit);

private:
    struct Letter {
        /// Null for what is invisible.
        Face* face = nullptr;
        float advance = 0;
        bool thicken = false;
    };

    const Letter& letter(char32_t character, Typeface typeface);
    Letter choose(char32_t character, Typeface typeface);
    Face& built_in(BuiltInFont font);
    void forget_letters();

    bool prefer_japanese_ = false;
    std::array<std::shared_ptr<Face>, 4> built_in_;
    std::array<std::array<std::optional<Letter>, 128>, 3> ascii_;
    std::unordered_map<std::uint32_t, Letter> letters_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    Atlas atlas_;
};

}  // namespace brisvane::ui::detail

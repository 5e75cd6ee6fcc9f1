#include "text/typesetter.hpp"

#include <cmath>
#include <utility>

#include "brisvane/base/text.hpp"

namespace brisvane::ui::detail {
namespace {

/// Glyphs are rendered at this many places within a pixel, which keeps the spacing of letters even.
constexpr float PHASES = 3;
constexpr float SPACES_PER_TAB = 4;
/// Sums of advances differ by rounding; text fits the width that was measured for it.
constexpr float SLACK = 0.01F;

/// A line that fits only through the slack is as wide as its room, so that what is sized by its width,
/// rounded up, stays within that room.
float width_within(float extended, float width) {
    return extended > width && extended <= width + SLACK ? width : extended;
}

std::uint32_t key_of(char32_t character, Typeface typeface) {
    return character << 2 | static_cast<std::uint32_t>(typeface);
}

/// Joiners, variation selectors and the like.
bool is_invisible(char32_t character) {
    return is_control(character) || is_direction_mark(character) ||
           (character >= 0x200B && character <= 0x200D) || (character >= 0xFE00 && character <= 0xFE0F) ||
           character == 0xFEFF;
}

constexpr std::u32string_view NEVER_FIRST =
    U"、。，．・：；？！ー）」』】〕ぁぃぅぇぉっゃゅょァィゥェォッャュョ々…),.:;?!";
constexpr std::u32string_view NEVER_LAST = U"（「『【〔(";
/// After these a phrase has ended.
constexpr std::u32string_view CLOSING = U"、。，．：；？！）」』】〕…),.:;?!";
constexpr char32_t FIRST_IDEOGRAPHIC = 0x2E80;

/// Japanese may break between any two characters, except after an opening mark and before a closing one.
bool may_break_between(char32_t before, char32_t after) {
    if (before == ' ') return true;
    return std::max(before, after) >= FIRST_IDEOGRAPHIC && !NEVER_FIRST.contains(after) &&
           !NEVER_LAST.contains(before);
}

bool is_hiragana(char32_t character) {
    return character >= 0x3041 && character <= 0x309F;
}

/// Kanji and katakana, of which words and compounds are made.
bool is_word_character(char32_t character) {
    return (character >= 0x30A0 && character <= 0x30FF) || (character >= 0x3400 && character <= 0x9FFF) ||
           character == U'々' || character == U'〆';
}

/// Where a reader of Japanese would rather break: between phrases, a word and the kana that follow it being
/// one, so that neither a word nor its ending is cut in two.
bool phrase_ends_between(char32_t before, char32_t after) {
    if (!may_break_between(before, after)) return false;
    if (before == ' ' || std::max(before, after) < FIRST_IDEOGRAPHIC) return true;
    if (CLOSING.contains(before)) return true;
    // The polite prefixes belong to the word after them, as in ご覧.
    if (before == U'ご' || before == U'お') return !is_word_character(after) && !is_hiragana(after);
    return !is_hiragana(after) && !(is_word_character(before) && is_word_character(after));
}

}  // namespace

bool Typesetter::prefer_japanese(bool prefer) {
    if (std::exchange(prefer_japanese_, prefer) == prefer) return false;
    forget_letters();
    return true;
}

void Typesetter::forget_letters() {
    ascii_ = {};
    letters_.clear();
    glyphs_.clear();
}

Face& Typesetter::built_in(BuiltInFont font) {
    std::shared_ptr<Face>& face = built_in_.at(static_cast<std::size_t>(font));
    if (!face) face = Face::open(font);
    return *face;
}

Typesetter::Letter Typesetter::choose(char32_t character, Typeface typeface) {
    if (character == '\t') return {.advance = choose(' ', typeface).advance * SPACES_PER_TAB};
    if (character == '\n') return {.advance = choose(' ', typeface).advance};
    if (is_invisible(character)) return {};

    using enum BuiltInFont;
    const bool strong = typeface == Typeface::Strong;
    std::array order{strong ? Strong : Regular, Japanese, Monospace};
    if (typeface == Typeface::Monospace) {
        order = {Monospace, Japanese, Regular};
    } else if (prefer_japanese_) {
        std::swap(order[0], order[1]);
    }
    for (const BuiltInFont font : order) {
        Face& face = built_in(font);
        if (face.has(character)) return {&face, face.advance(character), strong && font != Strong};
    }
    Face& face = built_in(Monospace);
    return {&face, face.advance(character), strong};
}

const Typesetter::Letter& Typesetter::letter(char32_t character, Typeface typeface) {
    auto& ascii = ascii_.at(static_cast<std::size_t>(typeface));
    if (character < ascii.size()) {
        std::optional<Letter>& known = ascii.at(character);
        return known ? *known : known.emplace(choose(character, typeface));
    }
    const auto [entry, is_new] = letters_.try_emplace(key_of(character, typeface));
    if (is_new) entry->second = choose(character, typeface);
    return entry->second;
}

const Glyph& Typesetter::glyph(char32_t character, const TextStyle& style, float scale, float fraction) {
    if (atlas_.take_overflow()) glyphs_.clear();
    const float size = style.size * scale;
    const float phase = std::floor(fraction * PHASES);
    const std::uint64_t key = static_cast<std::uint64_t>(size * 16) << 32 |
                              static_cast<std::uint64_t>(phase) << 24 | key_of(character, style.typeface);
    const auto [entry, is_new] = glyphs_.try_emplace(key);
    if (is_new) {
        const Letter& chosen = letter(character, style.typeface);
        if (chosen.face)
            entry->second =
                atlas_.add(chosen.face->render(character, {size, phase / PHASES, chosen.thicken}));
    }
    return entry->second;
}

TextLine Typesetter::fit(std::string_view text, const TextStyle& style, float width) {
    TextLine line;
    while (line.end < text.size()) {
        const Utf8Step step = decode_utf8(text.substr(line.end));
        const float extended = line.width + advance(step.character, style);
        if (extended > width + SLACK) break;
        line.end += step.length;
        line.width = width_within(extended, width);
    }
    return line;
}

TextLine Typesetter::fit_end(std::string_view text, const TextStyle& style, float width) {
    TextLine line{text.size(), text.size(), 0};
    while (line.begin > 0) {
        const Utf8Step step = decode_last_utf8(text.substr(0, line.begin));
        const float extended = line.width + advance(step.character, style);
        if (extended > width + SLACK) break;
        line.begin -= step.length;
        line.width = width_within(extended, width);
    }
    return line;
}

Size Typesetter::measure(std::string_view text, const TextStyle& style, float width) {
    Size size;
    break_lines(text, style, width, [&](const TextLine& line) {
        size.width = std::max(size.width, std::ceil(line.width));
        size.height += line_height(style);
        return true;
    });
    return size;
}

float Typesetter::widest_piece(std::string_view text, const TextStyle& style) {
    float widest = 0;
    float piece = 0;
    char32_t previous = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = decode_utf8(text.substr(at));
        at += step.length;
        if (step.character == ' ' || step.character == '\n') {
            piece = 0;
            previous = 0;
            continue;
        }
        if (may_break_between(previous, step.character)) piece = 0;
        piece += advance(step.character, style);
        widest = std::max(widest, piece);
        previous = step.character;
    }
    return std::ceil(widest);
}

void Typesetter::break_lines(std::string_view text, const TextStyle& style, float width,
                             FunctionRef<bool(const TextLine&)> visit) {
    TextLine line;
    TextLine up_to_last_break;
    TextLine up_to_last_phrase;
    TextLine up_to_last_slash;
    char32_t previous = 0;
    const auto end_line = [&](const TextLine& finished, std::size_t next) {
        const bool wanted = visit(finished);
        line = up_to_last_break = up_to_last_phrase = up_to_last_slash = {next, next, 0};
        previous = 0;
        return wanted;
    };
    while (line.end < text.size()) {
        const Utf8Step step = decode_utf8(text.substr(line.end));
        const float extended = line.width + advance(step.character, style);
        const bool overflows = extended > width + SLACK && line.end > line.begin;
        if (step.character == '\n' || (overflows && step.character == ' ')) {
            if (!end_line(line, line.end + 1)) return;
            continue;
        }
        if (may_break_between(previous, step.character)) up_to_last_break = line;
        if (phrase_ends_between(previous, step.character)) up_to_last_phrase = line;
        // Not after a slash that would stand alone.
        if ((previous == '/' || previous == '\\') && line.end - line.begin > 1) up_to_last_slash = line;
        if (overflows) {
            // A phrase that is longer than the line is broken between its characters, and a word that is
            // longer than the line after one of its slashes or backslashes, as a path is, or else anywhere.
            const TextLine finished = up_to_last_phrase.end > line.begin  ? up_to_last_phrase
                                      : up_to_last_break.end > line.begin ? up_to_last_break
                                      : up_to_last_slash.end > line.begin ? up_to_last_slash
                                                                          : line;
            if (!end_line(finished, finished.end)) return;
            continue;
        }
        line.end += step.length;
        line.width = width_within(extended, width);
        previous = step.character;
    }
    visit(line);
}

}  // namespace brisvane::ui::detail

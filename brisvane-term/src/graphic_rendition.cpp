#include "graphic_rendition.hpp"

#include <algorithm>

namespace brisvane::term {
namespace {

constexpr int DIRECT_COLOR = 2;
constexpr int INDEXED_COLOR = 5;

/// Where the numbers end that colons join to the one at `at`.
std::size_t end_of_group(const Parameters& parameters, std::size_t at) {
    while (parameters.is_joined(++at)) {
    }
    return at;
}

/// Reads the colour that follows a 38, 48 or 58 at `at`, and returns where the next rendition begins.
std::size_t read_color(const Parameters& parameters, std::size_t at, Color& color) {
    const int form = parameters[at + 1];
    const bool joined = parameters.is_joined(at + 1);
    const std::size_t values = form == DIRECT_COLOR ? 3 : form == INDEXED_COLOR ? 1 : 0;
    std::size_t first = at + 2;
    const std::size_t end =
        joined ? end_of_group(parameters, at) : std::min(first + values, parameters.size());
    // The standard puts a colour space before the channels; many programs leave its place out.
    if (form == DIRECT_COLOR && end > first + values) ++first;

    const auto is_byte = [](int value) { return value <= 0xFF; };
    if (first + values > end) return end;
    if (!std::all_of(parameters.begin() + first, parameters.begin() + first + values, is_byte)) return end;
    if (form == INDEXED_COLOR) color = Color::indexed(parameters[first]);
    if (form == DIRECT_COLOR)
        color = Color::direct(parameters[first], parameters[first + 1], parameters[first + 2]);
    return end;
}

void apply_palette_color(int code, Style& pen) {
    const int index = code % 10;
    if (index > 7) return;
    switch (code - index) {
        case 30: pen.foreground = Color::basic(index); break;
        case 40: pen.background = Color::basic(index); break;
        case 90: pen.foreground = Color::indexed(8 + index); break;
        case 100: pen.background = Color::indexed(8 + index); break;
        default: break;
    }
}

void apply_single_code(int code, Style& pen) {
    using enum Attribute;
    switch (code) {
        case 0: pen = {}; break;
        case 1: pen.set(Bold, true); break;
        case 2: pen.set(Faint, true); break;
        case 3: pen.set(Italic, true); break;
        case 4: pen.underline = UnderlineKind::Single; break;
        case 7: pen.set(Inverse, true); break;
        case 8: pen.set(Hidden, true); break;
        case 9: pen.set(Strikeout, true); break;
        case 21: pen.underline = UnderlineKind::Double; break;
        case 22:
            pen.set(Bold, false);
            pen.set(Faint, false);
            break;
        case 23: pen.set(Italic, false); break;
        case 24: pen.underline = UnderlineKind::None; break;
        case 27: pen.set(Inverse, false); break;
        case 28: pen.set(Hidden, false); break;
        case 29: pen.set(Strikeout, false); break;
        case 39: pen.foreground = {}; break;
        case 49: pen.background = {}; break;
        case 59: pen.underline_color = {}; break;
        default: apply_palette_color(code, pen);
    }
}

/// Applies the rendition at `at`, and returns where the next one begins.
std::size_t apply_one(const Parameters& parameters, std::size_t at, Style& pen) {
    const int code = parameters[at];
    if (code == 38) return read_color(parameters, at, pen.foreground);
    if (code == 48) return read_color(parameters, at, pen.background);
    if (code == 58) return read_color(parameters, at, pen.underline_color);
    if (!parameters.is_joined(at + 1)) {
        apply_single_code(code, pen);
    } else if (code == 4 && parameters[at + 1] <= static_cast<int>(UnderlineKind::Dashed)) {
        pen.underline = static_cast<UnderlineKind>(parameters[at + 1]);
    }
    return end_of_group(parameters, at);
}

}  // namespace

void apply_graphic_rendition(const Parameters& parameters, Style& pen) {
    for (std::size_t at = 0; at < parameters.size();) at = apply_one(parameters, at, pen);
}

}  // namespace brisvane::term

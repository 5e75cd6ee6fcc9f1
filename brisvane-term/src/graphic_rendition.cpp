#include "graphic_rendition.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace brisvane::term {
namespace {

constexpr unsigned DIRECT_COLOR = 2;
constexpr unsigned INDEXED_COLOR = 5;

/// The numbers of a sequence as the renditions read them: with no check of their place beyond the one that
/// the loop makes, and with the colons in one word.
class Renditions {
public:
    explicit Renditions(const Parameters& parameters)
        : values_(parameters.begin()), size_(parameters.size()), joined_(parameters.joined()) {}

    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] unsigned operator[](std::size_t index) const { return index < size_ ? values_[index] : 0; }
    /// Only where `index` is known to be a place of a number.
    [[nodiscard]] unsigned at(std::size_t index) const { return values_[index]; }
    [[nodiscard]] bool is_joined(std::size_t index) const { return (joined_ >> index & 1) != 0; }
    /// Where the numbers end that colons join to the one at `index`.
    [[nodiscard]] std::size_t end_of_group(std::size_t index) const {
        return index + 1 + static_cast<std::size_t>(std::countr_one(joined_ >> (index + 1)));
    }

private:
    const std::uint16_t* values_;
    std::size_t size_;
    /// No bit is set at or beyond `size_`.
    std::uint64_t joined_;
};

/// Reads the colour that follows a 38, 48 or 58 at `at`, and returns where the next rendition begins.
std::size_t read_color(const Renditions& numbers, std::size_t at, Color& color) {
    const unsigned form = numbers[at + 1];
    const std::size_t values = form == DIRECT_COLOR ? 3 : form == INDEXED_COLOR ? 1 : 0;
    std::size_t first = at + 2;
    const std::size_t end =
        numbers.is_joined(at + 1) ? numbers.end_of_group(at) : std::min(first + values, numbers.size());
    // The standard puts a colour space before the channels; many programs leave its place out.
    if (form == DIRECT_COLOR && end > first + values) ++first;

    if (first + values > end) return end;
    if (form == INDEXED_COLOR && numbers.at(first) <= 0xFF)
        color = Color::indexed(static_cast<int>(numbers.at(first)));
    if (form == DIRECT_COLOR && (numbers.at(first) | numbers.at(first + 1) | numbers.at(first + 2)) <= 0xFF) {
        color = Color::direct(static_cast<int>(numbers.at(first)), static_cast<int>(numbers.at(first + 1)),
                              static_cast<int>(numbers.at(first + 2)));
    }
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

}  // namespace

void apply_graphic_rendition(const Parameters& parameters, Style& pen) {
    const Renditions numbers(parameters);
    for (std::size_t at = 0; at < numbers.size();) {
        const unsigned code = numbers.at(at);
        if (code == 38) {
            at = read_color(numbers, at, pen.foreground);
        } else if (code == 48) {
            at = read_color(numbers, at, pen.background);
        } else if (code == 58) {
            at = read_color(numbers, at, pen.underline_color);
        } else {
            if (!numbers.is_joined(at + 1)) {
                apply_single_code(static_cast<int>(code), pen);
            } else if (code == 4 && numbers.at(at + 1) <= static_cast<unsigned>(UnderlineKind::Dashed)) {
                pen.underline = static_cast<UnderlineKind>(numbers.at(at + 1));
            }
            at = numbers.end_of_group(at);
        }
    }
}

}  // namespace brisvane::term

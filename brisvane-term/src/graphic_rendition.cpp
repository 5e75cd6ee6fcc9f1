#include "graphic_rendition.hpp"

#include <algorithm>
#include <array>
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

/// What the rendition of a code without colons does to the pen. Each is applied the same way, without a
/// branch on the code, as the codes in a stream follow no pattern that a branch could learn.
struct Change {
    static constexpr std::uint8_t KEEP_UNDERLINE = 0xFF;
    enum Layer : std::uint8_t { FOREGROUND = 1, BACKGROUND = 2, UNDERLINE = 4 };

    std::uint8_t kept_attributes = 0xFF;
    std::uint8_t set_attributes = 0;
    std::uint8_t underline = KEEP_UNDERLINE;
    /// The colours that become `color`.
    std::uint8_t layers = 0;
    Color color;
    /// A colour follows the code in numbers of its own; `layers` says which one it is.
    bool extended = false;
};

constexpr std::uint8_t bit(Attribute attribute) {
    return static_cast<std::uint8_t>(1U << static_cast<unsigned>(attribute));
}

constexpr Change set(Attribute attribute) {
    return {.set_attributes = bit(attribute)};
}

constexpr Change clear(std::uint8_t attributes) {
    return {.kept_attributes = static_cast<std::uint8_t>(~attributes)};
}

constexpr Change underline(UnderlineKind kind) {
    return {.underline = static_cast<std::uint8_t>(kind)};
}

constexpr Change color(std::uint8_t layers, Color color = {}) {
    return {.layers = layers, .color = color};
}

constexpr Change extended(std::uint8_t layer) {
    return {.layers = layer, .extended = true};
}

/// Every code from 0 on; the last, which does nothing, stands for all those beyond.
constexpr auto CHANGES = [] {
    using enum Attribute;
    std::array<Change, 111> changes{};
    changes[0] = {.kept_attributes = 0,
                  .underline = static_cast<std::uint8_t>(UnderlineKind::None),
                  .layers = Change::FOREGROUND | Change::BACKGROUND | Change::UNDERLINE};
    changes[1] = set(Bold);
    changes[2] = set(Faint);
    changes[3] = set(Italic);
    changes[4] = underline(UnderlineKind::Single);
    changes[7] = set(Inverse);
    changes[8] = set(Hidden);
    changes[9] = set(Strikeout);
    changes[21] = underline(UnderlineKind::Double);
    changes[22] = clear(bit(Bold) | bit(Faint));
    changes[23] = clear(bit(Italic));
    changes[24] = underline(UnderlineKind::None);
    changes[27] = clear(bit(Inverse));
    changes[28] = clear(bit(Hidden));
    changes[29] = clear(bit(Strikeout));
    for (int index = 0; index < 8; ++index) {
        changes[30 + index] = color(Change::FOREGROUND, Color::basic(index));
        changes[40 + index] = color(Change::BACKGROUND, Color::basic(index));
        changes[90 + index] = color(Change::FOREGROUND, Color::indexed(8 + index));
        changes[100 + index] = color(Change::BACKGROUND, Color::indexed(8 + index));
    }
    changes[38] = extended(Change::FOREGROUND);
    changes[48] = extended(Change::BACKGROUND);
    changes[58] = extended(Change::UNDERLINE);
    changes[39] = color(Change::FOREGROUND);
    changes[49] = color(Change::BACKGROUND);
    changes[59] = color(Change::UNDERLINE);
    return changes;
}();

const Change& change_of(unsigned code) {
    return CHANGES[std::min<std::size_t>(code, CHANGES.size() - 1)];
}

/// `color` where `layer` is among the layers of the change, else `before`.
Color chosen(Color before, const Change& change, std::uint8_t layer) {
    const std::uint32_t taken = (change.layers & layer) != 0 ? ~0U : 0U;
    return std::bit_cast<Color>((std::bit_cast<std::uint32_t>(before) & ~taken) |
                                (std::bit_cast<std::uint32_t>(change.color) & taken));
}

void apply(const Change& change, Style& pen) {
    pen.attributes =
        static_cast<std::uint8_t>((pen.attributes & change.kept_attributes) | change.set_attributes);
    if (change.underline != Change::KEEP_UNDERLINE)
        pen.underline = static_cast<UnderlineKind>(change.underline);
    pen.foreground = chosen(pen.foreground, change, Change::FOREGROUND);
    pen.background = chosen(pen.background, change, Change::BACKGROUND);
    pen.underline_color = chosen(pen.underline_color, change, Change::UNDERLINE);
}

Color& extended_color(const Change& change, Style& pen) {
    if (change.layers == Change::FOREGROUND) return pen.foreground;
    return change.layers == Change::BACKGROUND ? pen.background : pen.underline_color;
}

}  // namespace

void apply_graphic_rendition(const Parameters& parameters, Style& pen) {
    const Renditions numbers(parameters);
    for (std::size_t at = 0; at < numbers.size();) {
        const unsigned code = numbers.at(at);
        const Change& change = change_of(code);
        if (change.extended) {
            at = read_color(numbers, at, extended_color(change, pen));
            continue;
        }
        if (!numbers.is_joined(at + 1)) {
            apply(change, pen);
        } else if (code == 4 && numbers.at(at + 1) <= static_cast<unsigned>(UnderlineKind::Dashed)) {
            pen.underline = static_cast<UnderlineKind>(numbers.at(at + 1));
        }
        at = numbers.end_of_group(at);
    }
}

}  // namespace brisvane::term

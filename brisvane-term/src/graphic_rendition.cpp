#include "graphic_rendition.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

namespace brisvane::term {
namespace {

using namespace rendition;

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

/// The colour that the numbers after a 38, 48 or 58 give, if they give a valid one, and where the next
/// rendition begins.
struct ExtendedColor {
    std::optional<Color> color;
    std::size_t next;
};

/// Reads the colour that numbers of their own give after a 38, 48 or 58 at `at`: 5 and an index, or 2 and
/// three channels.
ExtendedColor read_separate_color(const Renditions& numbers, std::size_t at) {
    const unsigned form = numbers[at + 1];
    if (form == INDEXED_COLOR) {
        if (at + 2 >= numbers.size()) return {std::nullopt, numbers.size()};
        const unsigned index = numbers.at(at + 2);
        return {index <= 0xFF ? std::optional(Color::indexed(static_cast<int>(index))) : std::nullopt,
                at + 3};
    }
    if (form == DIRECT_COLOR) {
        if (at + 4 >= numbers.size()) return {std::nullopt, numbers.size()};
        const unsigned red = numbers.at(at + 2);
        const unsigned green = numbers.at(at + 3);
        const unsigned blue = numbers.at(at + 4);
        if ((red | green | blue) > 0xFF) return {std::nullopt, at + 5};
        return {Color::direct(static_cast<int>(red), static_cast<int>(green), static_cast<int>(blue)),
                at + 5};
    }
    return {std::nullopt, std::min(at + 2, numbers.size())};
}

/// Reads the colour that follows a 38, 48 or 58 at `at`, in numbers of its own or joined to it by colons.
ExtendedColor read_color(const Renditions& numbers, std::size_t at) {
    if (!numbers.is_joined(at + 1)) return read_separate_color(numbers, at);
    const unsigned form = numbers[at + 1];
    const std::size_t values = form == DIRECT_COLOR ? 3 : form == INDEXED_COLOR ? 1 : 0;
    std::size_t first = at + 2;
    const std::size_t end = numbers.end_of_group(at);
    // The standard puts a colour space before the channels; many programs leave its place out.
    if (form == DIRECT_COLOR && end > first + values) ++first;

    if (first + values > end) return {std::nullopt, end};
    if (form == INDEXED_COLOR && numbers.at(first) <= 0xFF)
        return {Color::indexed(static_cast<int>(numbers.at(first))), end};
    if (form == DIRECT_COLOR && (numbers.at(first) | numbers.at(first + 1) | numbers.at(first + 2)) <= 0xFF) {
        return {Color::direct(static_cast<int>(numbers.at(first)), static_cast<int>(numbers.at(first + 1)),
                              static_cast<int>(numbers.at(first + 2))),
                end};
    }
    return {std::nullopt, end};
}

/// Puts the colour that follows a code in the code's place for it: a colour fills half a word.
void apply(const Change& change, Change::Words& words, Color color) {
    const std::uint64_t in_both_halves = std::uint64_t{std::bit_cast<std::uint32_t>(color)} * 0x1'0000'0001;
    for (std::size_t word = 0; word < words.size(); ++word)
        words[word] = (words[word] & change.kept[word]) | (in_both_halves & change.set[word]);
}

/// The pen is changed in two words, kept out of memory from one code to the next, from the code at `at` on.
/// Most sequences have no colons, which `JOINED` tells, and so no groups to step over.
template <bool JOINED>
void apply_renditions(const Parameters& parameters, std::size_t at, Style& pen) {
    const Renditions numbers(parameters);
    Change::Words words = words_of(pen);
    while (at < numbers.size()) {
        const unsigned code = numbers.at(at);
        const Change& change = change_of(code);
        if (change.extended) {
            const ExtendedColor extended =
                JOINED ? read_color(numbers, at) : read_separate_color(numbers, at);
            if (extended.color) apply(change, words, *extended.color);
            at = extended.next;
            continue;
        }
        if (!JOINED || !numbers.is_joined(at + 1)) {
            apply(change, words);
        } else if (code == 4 && numbers.at(at + 1) <= static_cast<unsigned>(UnderlineKind::Dashed)) {
            assign(words, UNDERLINE, numbers.at(at + 1));
        }
        at = JOINED ? numbers.end_of_group(at) : at + 1;
    }
    std::memcpy(&pen, &words, sizeof pen);
}

}  // namespace

namespace rendition {

void apply_joined(const Parameters& parameters, Style& pen) {
    apply_renditions<true>(parameters, 0, pen);
}

void apply_from(const Parameters& parameters, std::size_t at, Style& pen) {
    apply_renditions<false>(parameters, at, pen);
}

}  // namespace rendition

}  // namespace brisvane::term

/*
 * Splits a colour command's argument at semicolons and acts on the slots of the caller's
 * `ColorTable`. The setting commands pass each field through `set_or_report`, which either changes
 * a slot or returns an answer, and the answers are joined in field order. The resetting commands
 * answer nothing, and neither does a number that is not handled here.
 */
#include "color_commands.hpp"

#include <fmt/core.h>

#include "brisvane/base/text.hpp"

namespace brisvane::term {
namespace {

constexpr int INDEXED = 4;
constexpr int FOREGROUND = 10;
constexpr int CURSOR = 12;
/// Added to a command's number, this gives the command that undoes it.
constexpr int RESET = 100;

using Fields = std::vector<std::string_view>;

int special_slot(int number) {
    // Command 11, for example, gives 256 + 11 - 10 = 257, the background's slot.
    return ColorTable::FOREGROUND + number - FOREGROUND;
}

/// Sets a slot or, for `?`, returns the answer, in which `name` stands for the slot.
std::string set_or_report(int slot, std::string_view spec, std::string_view name, std::string_view terminator,
                          ColorTable& colors) {
    if (spec == "?") return fmt::format("\x1B]{};{}{}", name, color_spec(colors[slot]), terminator);
    // A spec that does not parse leaves the slot as it was and gives no answer.
    if (const auto color = parse_color_spec(spec)) colors.set(slot, *color);
    return "";
}

std::string use_indexed(const Fields& pairs, std::string_view terminator, ColorTable& colors) {
    std::string answers;
    // Fields go in pairs of index and spec; a last index without a spec is ignored.
    for (std::size_t at = 0; at + 1 < pairs.size(); at += 2) {
        if (const auto index = parse_integer<std::uint8_t>(pairs[at])) {
            answers += set_or_report(*index, pairs[at + 1], fmt::format("4;{}", *index), terminator, colors);
        }
    }
    return answers;
}

/// Each further field is for the colour with the next number.
std::string use_special(int number, const Fields& specs, std::string_view terminator, ColorTable& colors) {
    std::string answers;
    // The number advances even past a field that does not parse. With 10 and two fields, the
    // second is for 11; fields beyond 12 are dropped.
    for (auto spec = specs.begin(); spec != specs.end() && number <= CURSOR; ++spec, ++number) {
        answers += set_or_report(special_slot(number), *spec, std::to_string(number), terminator, colors);
    }
    return answers;
}

void reset_indexed(std::string_view indices, ColorTable& colors) {
    if (indices.empty()) {
        // Without indices all 256 indexed colours are reset, but not the special slots after them.
        for (int index = 0; index < ColorTable::FOREGROUND; ++index) colors.reset(index);
    }
    for (const std::string_view field : split(indices, ';')) {
        if (const auto index = parse_integer<std::uint8_t>(field)) colors.reset(*index);
    }
}

}  // namespace

std::string run_color_command(int number, std::string_view argument, std::string_view terminator,
                              ColorTable& colors) {
    if (number == INDEXED) return use_indexed(split(argument, ';'), terminator, colors);
    if (number >= FOREGROUND && number <= CURSOR) {
        return use_special(number, split(argument, ';'), terminator, colors);
    }
    if (number == RESET + INDEXED) reset_indexed(argument, colors);
    if (number >= RESET + FOREGROUND && number <= RESET + CURSOR) colors.reset(special_slot(number - RESET));
    return "";
}

}  // namespace brisvane::term

// How text and pictures get onto the screen. Text is written a run at a time, not a character at a time.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "brisvane/base/text.hpp"
#include "glyph_groups.hpp"
#include "screen.hpp"

namespace brisvane::term {
namespace {

/// `character_width`, answered from a table for the characters that nearly all text is made of.
class WidthTable {
public:
    WidthTable() {
        for (char32_t character = 0; character < widths_.size(); ++character) {
            widths_[character] = static_cast<std::uint8_t>(character_width(character));
        }
    }

    static const WidthTable& shared() {
        static const WidthTable TABLE;
        return TABLE;
    }

    int operator[](char32_t character) const {
        return character < widths_.size() ? widths_[character] : character_width(character);
    }

private:
    std::array<std::uint8_t, 0x10000> widths_{};
};

/// Makes glyphs of ASCII eight at a time, so that no character is taken alone unless the text is shorter than
/// that, and then four at a time. A narrow glyph is its character's code.
void widen(std::string_view text, std::span<Glyph> cells) {
    const std::size_t count = text.size();
    if (count >= GROUP_SIZE) {
        return for_each_group(count, [&](std::size_t at) {
            EightBytes characters;
            std::memcpy(&characters, text.data() + at, sizeof characters);
            const EightGlyphs codes = __builtin_convertvector(characters, EightGlyphs);
            std::memcpy(cells.data() + at, &codes, sizeof codes);
        });
    }
    // Short text, as a piece of a coloured row is, takes the first and the last four, which may overlap, or
    // its first, middle and last characters, so that its length leaves nothing for a loop to guess.
    if (count >= 4) {
        for (const std::size_t at : {std::size_t{0}, count - 4}) {
            FourBytes characters;
            std::memcpy(&characters, text.data() + at, sizeof characters);
            const FourGlyphs codes = __builtin_convertvector(characters, FourGlyphs);
            std::memcpy(cells.data() + at, &codes, sizeof codes);
        }
        return;
    }
    for (const std::size_t at : {std::size_t{0}, count / 2, count - 1})
        cells[at] = Glyph::narrow(static_cast<std::uint8_t>(text[at]));
}

}  // namespace

void Screen::print_ascii(std::string_view text) {
    if (!cursor_.charsets.is_plain()) return print_ascii_translated(text);
    last_character_ = static_cast<char32_t>(text.back());
    // Nearly every piece fits where the cursor is, and needs no loop. The cursor is always on the screen.
    if (!cursor_.pending_wrap && text.size() <= static_cast<std::size_t>(columns() - cursor_.column)) {
        return widen(text, advance(static_cast<int>(text.size())));
    }
    print_ascii_lines(text);
}

void Screen::print_ascii_lines(std::string_view text) {
    while (!text.empty()) {
        make_room(1);
        const std::string_view run = text.substr(0, columns() - cursor_.column);
        widen(run, advance(static_cast<int>(run.size())));
        text.remove_prefix(run.size());
    }
}

void Screen::print_ascii_translated(std::string_view text) {
    print(std::u32string(text.begin(), text.end()));
}

void Screen::print(std::u32string_view text) {
    if (!cursor_.charsets.is_plain()) return print_in_charsets(text);
    print_translated(text);
}

void Screen::print_in_charsets(std::u32string_view text) {
    std::u32string translated;
    for (const char32_t character : text) translated.push_back(cursor_.charsets.translate(character));
    print_translated(translated);
}

void Screen::repeat_last_character(int count) {
    if (last_character_ == 0) return;
    // Two lines more than the screen has bring the cursor to the lowest row that it can reach and fill every
    // row that scrolls; each further line then leaves the screen as it was. So a few bytes can neither keep
    // the terminal busy nor sweep the history away, and yet the screen is as if every copy had been written.
    const std::int64_t per_line = std::max(columns() / std::max(WidthTable::shared()[last_character_], 1), 1);
    const std::int64_t enough = per_line * (rows() + 2);
    const std::int64_t written = count <= enough ? count : enough + (count - enough) % per_line;
    print_translated(std::u32string(written, last_character_));
}

void Screen::place_image(const std::shared_ptr<const Placement>& placement) {
    make_room(1);
    const int left = cursor_.column;
    const int width = std::min(static_cast<int>(std::ceil(placement->extent.columns)), columns() - left);
    const int height = static_cast<int>(std::ceil(placement->extent.rows));
    for (int row = 0; row < height; ++row) {
        if (row > 0) line_feed();
        line().put_image_row(left, width, {placement, row});
    }
    move_behind(left + width);
}

void Screen::show_alignment_pattern() {
    set_margins(main_.all_rows());
    page().erase_rows(main_.all_rows(), Style());
    for (int row = 0; row < rows(); ++row) {
        std::ranges::fill(page().row(row).overwrite(0, columns(), Style()), Glyph::narrow('E'));
    }
}

void Screen::print_translated(std::u32string_view text) {
    while (!text.empty()) text = print_run(text);
}

std::u32string_view Screen::print_run(std::u32string_view text) {
    const WidthTable& widths = WidthTable::shared();
    const int first = widths[text[0]];
    if (first == 0) {
        add_mark(text[0]);
        return text.substr(1);
    }
    make_room(first);

    // The first character fits where the cursor now is.
    std::size_t length = 1;
    int cells = first;
    for (const int room = columns() - cursor_.column; length < text.size(); ++length) {
        const int width = widths[text[length]];
        if (width == 0 || cells + width > room) break;
        cells += width;
    }

    const auto written = advance(cells);
    const std::u32string_view run = text.substr(0, length);
    last_character_ = run.back();
    // Text of one width, as most is, needs no second look at each character's.
    auto cell = written.begin();
    if (std::cmp_equal(cells, length)) {
        std::ranges::transform(run, cell, Glyph::narrow);
    } else if (std::cmp_equal(cells, 2 * length)) {
        for (const char32_t character : run) {
            *cell++ = Glyph::wide(character);
            *cell++ = Glyph::spacer();
        }
    } else {
        // Narrow and wide characters mixed follow no pattern that a branch could learn, so each but the last
        // is written with a spacer after it, which the next character covers if it was narrow.
        const auto glyph = [](char32_t character, int width) {
            return width == 1 ? Glyph::narrow(character) : Glyph::wide(character);
        };
        for (const char32_t character : run.substr(0, length - 1)) {
            const int width = widths[character];
            *cell = glyph(character, width);
            cell[1] = Glyph::spacer();
            cell += width;
        }
        const int width = widths[run.back()];
        *cell = glyph(run.back(), width);
        if (width == 2) cell[1] = Glyph::spacer();
    }
    return text.substr(length);
}

void Screen::add_mark(char32_t mark) {
    const int column = cursor_.pending_wrap ? cursor_.column : cursor_.column - 1;
    if (column >= 0) line().add_mark(column, mark);
    // The character without its mark would be another one, and with it more than one.
    last_character_ = 0;
}

void Screen::go_where_it_fits(int width) {
    if (!autowrap_) return move_to_column(columns() - width);
    if (!cursor_.pending_wrap) line().overwrite(cursor_.column, 1, blank())[0] = Glyph::gap();
    line().truncate(columns());
    line().set_wrapped(true);
    move_to_column(0);
    line_feed();
}

}  // namespace brisvane::term

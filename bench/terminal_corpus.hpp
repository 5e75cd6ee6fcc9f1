#pragma once

// The output that the terminal's benchmarks and its comparer feed: streams that scroll, screens redrawn in
// place, and the other shapes in which programs update a screen, each made from seeds so that every build is
// given the same bytes.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "brisvane/term/options.hpp"

namespace brisvane::term::corpus {

constexpr GridSize SIZE{80, 24};
/// The lines of a stream that the timed benchmarks feed.
constexpr int LINES = 20'000;

using WordMaker = std::string (*)(int number);

inline std::string plain_word(int number) {
    return fmt::format("word{:03}", number % 1000);
}

inline std::string colored_word(int number) {
    return fmt::format("\x1B[{}m{}", 31 + number % 7, plain_word(number));
}

/// Each cell in colours of its own on a background of its own. The last colours are for the space that
/// follows.
inline std::string rainbow_word(int number) {
    const std::string characters = plain_word(number);
    std::string word;
    for (std::size_t at = 0; at <= characters.size(); ++at) {
        const std::size_t cell = number * (characters.size() + 1) + at;
        const std::size_t low = cell % 256;
        const std::size_t high = cell / 256 % 256;
        word += fmt::format("\x1B[38;2;{};{};7;48;2;200;{};{}m", low, high, low, high);
        if (at < characters.size()) word += characters[at];
    }
    return word;
}

inline std::string japanese_word(int number) {
    return number % 2 == 0 ? "日本語 " : "ですね ";
}

/// Lines of ten words, each seven cells wide.
inline std::string lines_of(WordMaker word, int lines = LINES) {
    std::string text;
    for (int number = 0; number < lines * 10; ++number)
        text += word(number) + (number % 10 < 9 ? " " : "\r\n");
    return text;
}

/// Draws the same numbers from a seed everywhere, unlike the standard distributions.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    /// From `low` to `high`, both included.
    int roll(int low, int high) {
        return low + static_cast<int>(engine_() % static_cast<std::uint32_t>(high - low + 1));
    }
    bool chance(int percent) { return roll(1, 100) <= percent; }
    template <typename Item>
    const Item& pick(std::span<const Item> items) {
        return items[static_cast<std::size_t>(roll(0, static_cast<int>(items.size()) - 1))];
    }

private:
    std::mt19937 engine_;
};

inline std::string ascii_word(Dice& dice, int length) {
    static constexpr std::string_view LETTERS = "etaoinshrdlcumwfgypbvkjxqz0123456789ETAOINSHRDLU";
    std::string word;
    for (int at = 0; at < length; ++at) word += LETTERS[static_cast<std::size_t>(dice.roll(0, 47))];
    return word;
}

/// Where a line gets its words and breaks. `Words` writes the next word and says how many cells it takes. A
/// line ends before the word that would take it past its width, so that a line drawn shorter than the screen
/// stays on one row.
template <typename Words>
std::string seeded_lines(Dice& dice, int lines, int shortest, int longest, Words&& next_word) {
    std::string text;
    std::string word;
    for (int line = 0; line < lines; ++line) {
        const int cells = dice.roll(shortest, longest);
        for (int used = 0;;) {
            word.clear();
            const int width = (used > 0 ? 1 : 0) + next_word(word);
            if (used + width > cells) break;
            text += used > 0 ? " " + word : word;
            used += width;
        }
        text += "\r\n";
    }
    return text;
}

/// Words of 1 to 12 letters in lines shorter than the screen, or some of them wrapping onto the next row.
inline std::string plain_lines(std::uint32_t seed, int longest, int lines = LINES) {
    Dice dice(seed);
    return seeded_lines(dice, lines, 0, longest, [&](std::string& text) {
        const int length = dice.roll(1, 12);
        text += ascii_word(dice, length);
        return length;
    });
}

/// The forms that programs write a rendition in, each with both separators where a colon may stand.
enum class RenditionForm { Basic, Indexed, Direct, Attributes, Underline, Switched };

inline constexpr std::array<std::string_view, 3> SPACES{"", ":", ":1"};

/// A 256 colour for the foreground (layer 3), background (4) or underline (5).
inline std::string indexed_color(Dice& dice, int layer, bool colons) {
    const char separator = colons ? ':' : ';';
    return fmt::format("{}8{}5{}{}", layer, separator, separator, dice.roll(0, 255));
}

/// With colons the colour space may stand before the channels, empty or not.
inline std::string direct_color(Dice& dice, int layer, bool colons) {
    const int red = dice.roll(0, 255);
    const int green = dice.roll(0, 255);
    const int blue = dice.roll(0, 255);
    if (!colons) return fmt::format("{}8;2;{};{};{}", layer, red, green, blue);
    const std::string_view space = dice.pick(std::span<const std::string_view>(SPACES));
    return fmt::format("{}8:2{}:{}:{}:{}", layer, space, red, green, blue);
}

inline std::string any_color(Dice& dice, int layer, bool colons) {
    return dice.chance(50) ? indexed_color(dice, layer, colons) : direct_color(dice, layer, colons);
}

inline std::string rendition(Dice& dice, RenditionForm form) {
    static constexpr std::array<int, 6> ATTRIBUTES{1, 2, 3, 4, 7, 9};
    const bool colons = dice.chance(50);
    switch (form) {
        case RenditionForm::Basic:
            return dice.chance(30) ? fmt::format("{};{}", 90 + dice.roll(0, 7), 40 + dice.roll(0, 7))
                                   : fmt::format("{}", 30 + dice.roll(0, 7));
        case RenditionForm::Indexed:
            return indexed_color(dice, 3, colons) +
                   (dice.chance(50) ? ";" + indexed_color(dice, 4, colons) : "");
        case RenditionForm::Direct:
            return direct_color(dice, 3, colons) +
                   (dice.chance(50) ? ";" + direct_color(dice, 4, colons) : "");
        case RenditionForm::Attributes:
            return fmt::format("{};{};{}", dice.pick(std::span<const int>(ATTRIBUTES)),
                               indexed_color(dice, 3, colons), direct_color(dice, 4, colons));
        case RenditionForm::Underline:
            return fmt::format("4:{};{}", dice.roll(1, 5), any_color(dice, 5, colons));
        case RenditionForm::Switched: break;
    }
    return {};
}

/// A word with attributes and a colour that are turned off one by one after it (22, 23, 24, 27 and 39), as
/// many programs do rather than reset them all.
inline std::string switched_word(Dice& dice, std::string_view word) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> SWITCHES{{
        {"1", "22"},
        {"2", "22"},
        {"3", "23"},
        {"4", "24"},
        {"7", "27"},
    }};
    std::string on;
    std::string off;
    for (const auto& [set, unset] : SWITCHES) {
        if (!dice.chance(40)) continue;
        on += fmt::format("{};", set);
        off += fmt::format("{};", unset);
    }
    if (on.empty() || dice.chance(50)) {
        on +=
            dice.chance(50) ? fmt::format("{};", 30 + dice.roll(0, 7)) : indexed_color(dice, 3, false) + ";";
        off += "39;";
    }
    on.pop_back();
    off.pop_back();
    return fmt::format("\x1B[{}m{}\x1B[{}m", on, word, off);
}

/// Words of varied lengths, each in a rendition of the given form, ended by one of the resets or by turning
/// off what was turned on.
inline std::string colored_lines(std::uint32_t seed, RenditionForm form, int lines = LINES) {
    static constexpr std::array<std::string_view, 4> RESETS{"\x1B[m", "\x1B[0m", "\x1B[39;49m", ""};
    Dice dice(seed);
    return seeded_lines(dice, lines, 0, 79, [&](std::string& text) {
        const int length = dice.roll(1, 12);
        if (form == RenditionForm::Switched) {
            const std::string word = ascii_word(dice, length);
            text += switched_word(dice, word);
            return length;
        }
        text += fmt::format("\x1B[{}m{}", rendition(dice, form), ascii_word(dice, length));
        text += dice.pick(std::span<const std::string_view>(RESETS));
        return length;
    });
}

/// Japanese words of one to six characters, of kanji, hiragana and katakana, among ASCII words now and then.
/// Lines of odd widths make wide characters meet the right margin, where they move to the next row.
inline std::string japanese_lines(std::uint32_t seed, int ascii_percent, int longest, int lines = LINES) {
    static constexpr std::array<std::string_view, 24> CHARACTERS{
        "日", "本", "語", "端", "末", "表", "示", "文", "章", "漢", "字", "接",
        "の", "は", "を", "に", "す", "ま", "カ", "タ", "ナ", "ー", "、", "。",
    };
    Dice dice(seed);
    return seeded_lines(dice, lines, 0, longest, [&](std::string& text) {
        if (dice.chance(ascii_percent)) {
            const int length = dice.roll(1, 9);
            text += ascii_word(dice, length);
            return length;
        }
        const int length = dice.roll(1, 6);
        for (int at = 0; at < length; ++at) text += dice.pick(std::span<const std::string_view>(CHARACTERS));
        return 2 * length;
    });
}

/// The ways in which programs redraw a screen in place, each frame from the cursor's home, row by row in
/// coloured pieces over the cells of the frame before.
enum class Redraw {
    /// Pieces of 1 to 9 cells in 256 colours, some with a background.
    Indexed,
    /// A picture of half blocks, each cell with a direct foreground and background of its own.
    Picture,
    /// Pieces with attributes and the first eight colours, each rendition from a reset.
    Attributes,
    /// The same colours in the same places in every frame, with other text, as a monitor of processes shows.
    Repeated,
    /// Each frame over a screen erased with a background, its rows written from the left, not always to the
    /// end.
    Erased,
};

inline constexpr std::array<std::pair<Redraw, std::string_view>, 5> REDRAWS{{
    {Redraw::Indexed, "256-colour pieces"},
    {Redraw::Picture, "direct colours in every cell"},
    {Redraw::Attributes, "attributes and 8 colours"},
    {Redraw::Repeated, "frames that repeat their colours"},
    {Redraw::Erased, "frames over an erased background"},
}};
inline constexpr std::array<GridSize, 2> REDRAW_SIZES{{{80, 24}, {160, 40}}};
inline constexpr std::array<std::uint32_t, 3> REDRAW_SEEDS{21, 22, 23};
/// Frames are made until an input is this long.
inline constexpr std::size_t REDRAW_BYTES = 2 << 20;

/// A piece of a redrawn row: its rendition and how many cells it takes.
struct Piece {
    std::string rendition;
    int cells = 0;
};

inline std::string redraw_rendition(Dice& dice, Redraw form) {
    switch (form) {
        case Redraw::Attributes: {
            static constexpr std::array<int, 5> ATTRIBUTES{1, 3, 4, 7, 9};
            std::string codes = "0";
            for (const int attribute : ATTRIBUTES) {
                if (dice.chance(25)) codes += fmt::format(";{}", attribute);
            }
            codes += fmt::format(";{}", 30 + dice.roll(0, 7));
            if (dice.chance(50)) codes += fmt::format(";{}", 40 + dice.roll(0, 7));
            return codes;
        }
        default:
            return indexed_color(dice, 3, false) +
                   (dice.chance(40) ? ";" + indexed_color(dice, 4, false) : "");
    }
}

/// The pieces of one row, which fill it, or for a frame over an erased screen some of it.
inline std::vector<Piece> row_pieces(Dice& dice, int columns, Redraw form) {
    const int cells = form == Redraw::Erased ? dice.roll(columns / 2, columns) : columns;
    std::vector<Piece> pieces;
    for (int used = 0; used < cells;) {
        const int length = form == Redraw::Picture ? 1 : std::min(dice.roll(1, 9), cells - used);
        pieces.push_back({redraw_rendition(dice, form), length});
        used += length;
    }
    return pieces;
}

/// A picture's colours change a little from cell to cell and from frame to frame, as those of a video do.
inline std::string picture_color(int layer, int row, int column, int frame, Dice& dice) {
    const auto channel = [&](int scale) {
        return (row * scale + column * 3 + frame * 5 + dice.roll(0, 2)) % 256;
    };
    return fmt::format("{}8;2;{};{};{}", layer, channel(2), channel(5), channel(7));
}

/// Frames of a screen of `size` redrawn in place, until the text is `bytes` long.
inline std::string redrawn_frames(std::uint32_t seed, GridSize size, Redraw form,
                                  std::size_t bytes = REDRAW_BYTES) {
    Dice dice(seed);
    std::vector<std::vector<Piece>> repeated;
    for (int row = 0; form == Redraw::Repeated && row < size.rows; ++row)
        repeated.push_back(row_pieces(dice, size.columns, form));
    std::string text;
    for (int frame = 0; text.size() < bytes; ++frame) {
        if (form == Redraw::Erased) text += fmt::format("\x1B[48;5;{}m\x1B[2J", dice.roll(0, 255));
        text += "\x1B[H";
        for (int row = 0; row < size.rows; ++row) {
            text += fmt::format("\x1B[{};1H", row + 1);
            if (form == Redraw::Picture) {
                for (int column = 0; column < size.columns; ++column) {
                    text += fmt::format("\x1B[{};{}m\u2580", picture_color(3, row, column, frame, dice),
                                        picture_color(4, row + 1, column, frame, dice));
                }
                continue;
            }
            const std::vector<Piece> made =
                form == Redraw::Repeated ? std::vector<Piece>() : row_pieces(dice, size.columns, form);
            for (const Piece& piece : form == Redraw::Repeated ? repeated[row] : made)
                text += fmt::format("\x1B[{}m{}", piece.rendition, ascii_word(dice, piece.cells));
        }
        text += "\x1B[m";
    }
    return text;
}

/// A style of the screen's text, as programs set one before a field: a reset, then attributes and colours.
inline std::string field_style(Dice& dice) {
    std::string codes = "0";
    if (dice.chance(30)) codes += dice.chance(50) ? ";1" : ";7";
    codes += fmt::format(";{}", 30 + dice.roll(0, 7));
    if (dice.chance(40)) codes += ";" + indexed_color(dice, 4, false);
    return codes;
}

/// A line of words that stays within `columns`, sometimes coloured.
inline std::string colored_line(Dice& dice, int columns) {
    std::string line;
    const int cells = dice.roll(0, columns - 1);
    for (int used = 0;;) {
        const int length = dice.roll(1, 12);
        if (used + length + 1 > cells) break;
        if (dice.chance(30)) {
            line += fmt::format("\x1B[{}m{}\x1B[m ", field_style(dice), ascii_word(dice, length));
        } else {
            line += ascii_word(dice, length) + " ";
        }
        used += length + 1;
    }
    return line;
}

/// A screen drawn whole in styled fields, from which the shapes below that update a screen start.
inline std::string styled_screen(Dice& dice, GridSize size) {
    std::string text = "\x1B[m\x1B[2J";
    for (int row = 0; row < size.rows; ++row) {
        text += fmt::format("\x1B[{};1H", row + 1);
        for (const Piece& piece : row_pieces(dice, size.columns, Redraw::Indexed))
            text += fmt::format("\x1B[{}m{}", piece.rendition, ascii_word(dice, piece.cells));
    }
    return text + "\x1B[m";
}

/// The rows above a status line scroll, as an installer or a build shows its progress: each line feed at the
/// region's bottom moves the rows above it, and the status line is written again now and then. Some seeds
/// keep a title line above the region too.
inline std::string region_scrolling(std::uint32_t seed, GridSize size, std::size_t bytes) {
    Dice dice(seed);
    const int top = dice.chance(50) ? 1 : 2;
    const int bottom = size.rows - 1;
    std::string text = fmt::format("\x1B[m\x1B[2J\x1B[1;1H\x1B[7m{}\x1B[m", ascii_word(dice, 20));
    text += fmt::format("\x1B[{};{}r\x1B[{};1H", top, bottom, bottom);
    for (int line = 0; text.size() < bytes; ++line) {
        text += colored_line(dice, size.columns) + "\r\n";
        if (line % dice.roll(1, 8) == 0) {
            text += fmt::format(
                "\x1B"
                "7\x1B[{};1H\x1B[{}m {:3}% {} \x1B[K\x1B[m\x1B"
                "8",
                size.rows, dice.chance(50) ? "7" : "44;97", line % 101, ascii_word(dice, dice.roll(4, 30)));
        }
    }
    return text + "\x1B[r";
}

/// Lines inserted and deleted within a region (CSI L, CSI M), as an editor opens and closes lines, each
/// followed by the line written where it opened.
inline std::string lines_inserted_and_deleted(std::uint32_t seed, GridSize size, std::size_t bytes) {
    Dice dice(seed);
    const int top = dice.roll(1, 3);
    const int bottom = size.rows - dice.roll(1, 2);
    std::string text = styled_screen(dice, size) + fmt::format("\x1B[{};{}r", top, bottom);
    while (text.size() < bytes) {
        text += fmt::format("\x1B[{};1H\x1B[{}{}", dice.roll(top, bottom), dice.roll(1, 3),
                            dice.chance(50) ? 'L' : 'M');
        text += colored_line(dice, size.columns);
    }
    return text + "\x1B[r";
}

/// A pager or an editor scrolling back: the cursor at the region's top line, a reverse index that moves the
/// rows down, and the line that came into view written there, with a status line below the region.
inline std::string reverse_index_scrolling(std::uint32_t seed, GridSize size, std::size_t bytes) {
    Dice dice(seed);
    const int top = dice.chance(50) ? 1 : 2;
    const int bottom = size.rows - 1;
    std::string text = styled_screen(dice, size) + fmt::format("\x1B[{};{}r", top, bottom);
    for (int line = 0; text.size() < bytes; ++line) {
        text += fmt::format("\x1B[{};1H\x1BM{}", top, colored_line(dice, size.columns));
        if (line % 16 == 0) text += fmt::format("\x1B[{};1H\x1B[7m:{}\x1B[m\x1B[K", size.rows, line);
    }
    return text + "\x1B[r";
}

/// A few cells written at a time over a styled screen: the cursor placed and a short coloured piece written,
/// as curses programs, meters, the fields of a process monitor, clocks and progress counters update a screen.
inline std::string few_cell_updates(std::uint32_t seed, GridSize size, std::size_t bytes) {
    Dice dice(seed);
    std::string text = styled_screen(dice, size);
    while (text.size() < bytes) {
        const int row = dice.roll(1, size.rows);
        std::string piece;
        switch (dice.roll(0, 3)) {
            case 0: piece = fmt::format("{:5.1f}", dice.roll(0, 1000) / 10.0); break;
            case 1:
                piece =
                    fmt::format("{:02}:{:02}:{:02}", dice.roll(0, 23), dice.roll(0, 59), dice.roll(0, 59));
                break;
            case 2: {
                const int filled = dice.roll(0, 10);
                piece = "[" + std::string(filled, '|') + std::string(10 - filled, ' ') + "]";
                break;
            }
            default: piece = ascii_word(dice, dice.roll(1, 6)); break;
        }
        const int column = dice.roll(1, size.columns - static_cast<int>(piece.size()));
        text += fmt::format("\x1B[{};{}H\x1B[{}m{}", row, column, field_style(dice), piece);
        if (dice.chance(50)) text += "\x1B[m";
    }
    return text + "\x1B[m";
}

/// Words of 5 to 30 cells written where the cursor is placed, over a styled screen and within its rows.
inline std::string addressed_writes(std::uint32_t seed, GridSize size, std::size_t bytes) {
    Dice dice(seed);
    std::string text = styled_screen(dice, size);
    while (text.size() < bytes) {
        const int length = dice.roll(5, 30);
        text +=
            fmt::format("\x1B[{};{}H\x1B[{}m{}", dice.roll(1, size.rows), dice.roll(1, size.columns - length),
                        redraw_rendition(dice, dice.chance(50) ? Redraw::Attributes : Redraw::Indexed),
                        ascii_word(dice, length));
    }
    return text + "\x1B[m";
}

/// Screens and rows erased (ED, EL, ECH) with a background and written again, the text never reaching the
/// right margin.
inline std::string erased_and_rewritten(std::uint32_t seed, GridSize size, std::size_t bytes) {
    Dice dice(seed);
    std::string text;
    while (text.size() < bytes) {
        const std::string background = fmt::format("\x1B[0;48;5;{}m", dice.roll(0, 255));
        const int row = dice.roll(1, size.rows);
        const int column = dice.roll(1, size.columns - 1);
        switch (dice.roll(0, 9)) {
            case 0: text += background + fmt::format("\x1B[{}J", dice.roll(0, 2)); break;
            case 1:
            case 2:
            case 3:
                text += background + fmt::format("\x1B[{};{}H\x1B[{}K", row, column, dice.roll(0, 2));
                break;
            case 4:
            case 5:
                text += background + fmt::format("\x1B[{};{}H\x1B[{}X", row, column, dice.roll(1, 20));
                break;
            default: {
                const int length = dice.roll(1, size.columns - column);
                text += fmt::format("\x1B[{};{}H\x1B[{}m{}", row, column, field_style(dice),
                                    ascii_word(dice, length));
            }
        }
    }
    return text + "\x1B[m";
}

/// Frames of coloured pieces of wide characters, some rows starting with a narrow one so that the wide ones
/// fall on odd columns.
inline std::string wide_redraws(std::uint32_t seed, GridSize size, std::size_t bytes) {
    static constexpr std::array<std::string_view, 12> CHARACTERS{
        "日", "本", "語", "端", "末", "表", "の", "は", "を", "カ", "タ", "ー",
    };
    Dice dice(seed);
    std::string text;
    while (text.size() < bytes) {
        text += "\x1B[H";
        for (int row = 0; row < size.rows; ++row) {
            text += fmt::format("\x1B[{};1H", row + 1);
            int used = dice.chance(50) ? 1 : 0;
            if (used == 1) text += " ";
            while (used + 2 <= size.columns) {
                const int count = std::min(dice.roll(1, 6), (size.columns - used) / 2);
                text += fmt::format("\x1B[{}m", redraw_rendition(dice, Redraw::Indexed));
                for (int at = 0; at < count; ++at)
                    text += dice.pick(std::span<const std::string_view>(CHARACTERS));
                used += 2 * count;
            }
        }
        text += "\x1B[m";
    }
    return text;
}

/// A full-screen program started and left again and again: the alternate screen entered, drawn and updated,
/// and left, with a few lines of a shell between.
inline std::string alternate_screens(std::uint32_t seed, GridSize size, std::size_t bytes) {
    Dice dice(seed);
    std::string text;
    while (text.size() < bytes) {
        text += "\x1B[?1049h\x1B[H\x1B[2J" + styled_screen(dice, size);
        for (int update = dice.roll(0, 20); update > 0; --update) {
            text += fmt::format("\x1B[{};{}H\x1B[{}m{}", dice.roll(1, size.rows),
                                dice.roll(1, size.columns - 8), field_style(dice), ascii_word(dice, 8));
        }
        text += "\x1B[m\x1B[?1049l";
        for (int line = dice.roll(1, 4); line > 0; --line) text += colored_line(dice, size.columns) + "\r\n";
    }
    return text;
}

/// One input of a shape, made when it is wanted.
struct Input {
    std::string name;
    std::function<std::string()> make;
};

/// A shape of output, judged by the input that it costs most on.
struct Shape {
    std::string name;
    GridSize size;
    std::vector<Input> inputs;
};

/// How long the inputs of the shapes are, in bytes or in lines, for counting instructions.
inline constexpr std::size_t SHAPE_BYTES = 384 << 10;
inline constexpr int SHAPE_LINES = 4'000;

/// Every shape, in the order of the benchmark's rows.
inline std::vector<Shape> shapes() {
    constexpr int LINES = SHAPE_LINES;
    std::vector<Shape> all;
    all.push_back({"plain lines",
                   SIZE,
                   {
                       {"word000 to word999", [] { return lines_of(plain_word, LINES); }},
                       {"short lines", [] { return plain_lines(1, 79, LINES); }},
                       {"short lines, again", [] { return plain_lines(2, 79, LINES); }},
                       {"lines that wrap", [] { return plain_lines(3, 200, LINES); }},
                   }});
    const auto colored = [](std::uint32_t seed, RenditionForm form) {
        return [=] { return colored_lines(seed, form, LINES); };
    };
    all.push_back({"colour",
                   SIZE,
                   {
                       {"one colour per word", [] { return lines_of(colored_word, LINES); }},
                       {"16 colours", colored(4, RenditionForm::Basic)},
                       {"256 colours", colored(5, RenditionForm::Indexed)},
                       {"direct colours", colored(6, RenditionForm::Direct)},
                       {"attributes and colours", colored(7, RenditionForm::Attributes)},
                       {"underline colours", colored(8, RenditionForm::Underline)},
                       {"attributes switched off", colored(12, RenditionForm::Switched)},
                   }});
    all.push_back({"Japanese",
                   SIZE,
                   {
                       {"two words", [] { return lines_of(japanese_word, LINES); }},
                       {"mixed words", [] { return japanese_lines(9, 0, 79, LINES); }},
                       {"with ASCII", [] { return japanese_lines(10, 40, 79, LINES); }},
                       {"lines that wrap", [] { return japanese_lines(11, 10, 200, LINES); }},
                   }});
    for (const GridSize size : REDRAW_SIZES) {
        for (const auto& [form, name] : REDRAWS) {
            Shape& shape =
                all.emplace_back(fmt::format("redrawn at {} x {}, {}", size.columns, size.rows, name), size);
            // The picture's colours vary most from one input to the next, so it has more of them.
            const std::uint32_t seeds = form == Redraw::Picture ? 6 : 3;
            for (std::uint32_t seed = 21; seed < 21 + seeds; ++seed) {
                shape.inputs.push_back({fmt::format("seed {}", seed), [=, form = form] {
                                            return redrawn_frames(seed, size, form, SHAPE_BYTES);
                                        }});
            }
        }
    }
    using Maker = std::string (*)(std::uint32_t, GridSize, std::size_t);
    static constexpr std::array<std::pair<std::string_view, Maker>, 8> MADE{{
        {"scrolling in a region under a status line", region_scrolling},
        {"lines inserted and deleted in a region", lines_inserted_and_deleted},
        {"reverse index at a region's top", reverse_index_scrolling},
        {"few-cell updates", few_cell_updates},
        {"cursor-addressed writes over a styled screen", addressed_writes},
        {"screens erased and rewritten", erased_and_rewritten},
        {"wide characters in redraws", wide_redraws},
        {"the alternate screen entered and left", alternate_screens},
    }};
    for (const auto& [name, make] : MADE) {
        Shape& shape = all.emplace_back(std::string(name), SIZE);
        for (std::uint32_t seed = 31; seed < 34; ++seed)
            shape.inputs.push_back(
                {fmt::format("seed {}", seed), [=, make = make] { return make(seed, SIZE, SHAPE_BYTES); }});
    }
    return all;
}

}  // namespace brisvane::term::corpus

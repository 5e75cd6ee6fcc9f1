// How fast the terminal takes output at 80 x 24, and screens redrawn in place at 80 x 24 and 160 x 40, beside
// libvterm and as the window feeds them, and what a long history costs.

#include "brisvane/term/terminal.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <malloc.h>
#include <vterm.h>

namespace brisvane::term {
namespace {

constexpr GridSize SIZE{80, 24};
constexpr std::uint32_t USUAL_HISTORY = 10'000;
constexpr std::uint32_t LONG_HISTORY = 1'000'000;
/// What an SSH packet brings.
constexpr std::size_t CHUNK_BYTES = 32 << 10;
/// What the window is given at a time of a flood: the server reads the pseudo-terminal about 4 KiB at a time.
constexpr std::size_t PIECE_BYTES = 4 << 10;
/// The window copies the screen for drawing up to 60 times a second, about once in this many pieces of a
/// flood.
constexpr int PIECES_A_COPY = 512;
constexpr int LINES = 20'000;

using WordMaker = std::string (*)(int number);

std::string plain_word(int number) {
    return fmt::format("word{:03}", number % 1000);
}

std::string colored_word(int number) {
    return fmt::format("\x1B[{}m{}", 31 + number % 7, plain_word(number));
}

/// Each cell in colours of its own on a background of its own. The last colours are for the space that
/// follows.
std::string rainbow_word(int number) {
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

std::string japanese_word(int number) {
    return number % 2 == 0 ? "日本語 " : "ですね ";
}

/// Lines of ten words, each seven cells wide.
std::string lines_of(WordMaker word) {
    std::string text;
    for (int number = 0; number < LINES * 10; ++number)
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

std::string ascii_word(Dice& dice, int length) {
    static constexpr std::string_view LETTERS = "etaoinshrdlcumwfgypbvkjxqz0123456789ETAOINSHRDLU";
    std::string word;
    for (int at = 0; at < length; ++at) word += LETTERS[static_cast<std::size_t>(dice.roll(0, 47))];
    return word;
}

/// Where a line gets its words and breaks. `Words` writes the next word and says how many cells it takes. A
/// line ends before the word that would take it past its width, so that a line drawn shorter than the screen
/// stays on one row.
template <typename Words>
std::string seeded_lines(Dice& dice, int shortest, int longest, Words&& next_word) {
    std::string text;
    std::string word;
    for (int line = 0; line < LINES; ++line) {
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
std::string plain_lines(std::uint32_t seed, int longest) {
    Dice dice(seed);
    return seeded_lines(dice, 0, longest, [&](std::string& text) {
        const int length = dice.roll(1, 12);
        text += ascii_word(dice, length);
        return length;
    });
}

/// The forms that programs write a rendition in, each with both separators where a colon may stand.
enum class RenditionForm { Basic, Indexed, Direct, Attributes, Underline, Switched };

constexpr std::array<std::string_view, 3> SPACES{"", ":", ":1"};

/// A 256 colour for the foreground (layer 3), background (4) or underline (5).
std::string indexed_color(Dice& dice, int layer, bool colons) {
    const char separator = colons ? ':' : ';';
    return fmt::format("{}8{}5{}{}", layer, separator, separator, dice.roll(0, 255));
}

/// With colons the colour space may stand before the channels, empty or not.
std::string direct_color(Dice& dice, int layer, bool colons) {
    const int red = dice.roll(0, 255);
    const int green = dice.roll(0, 255);
    const int blue = dice.roll(0, 255);
    if (!colons) return fmt::format("{}8;2;{};{};{}", layer, red, green, blue);
    const std::string_view space = dice.pick(std::span<const std::string_view>(SPACES));
    return fmt::format("{}8:2{}:{}:{}:{}", layer, space, red, green, blue);
}

std::string any_color(Dice& dice, int layer, bool colons) {
    return dice.chance(50) ? indexed_color(dice, layer, colons) : direct_color(dice, layer, colons);
}

std::string rendition(Dice& dice, RenditionForm form) {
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
std::string switched_word(Dice& dice, std::string_view word) {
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
std::string colored_lines(std::uint32_t seed, RenditionForm form) {
    static constexpr std::array<std::string_view, 4> RESETS{"\x1B[m", "\x1B[0m", "\x1B[39;49m", ""};
    Dice dice(seed);
    return seeded_lines(dice, 0, 79, [&](std::string& text) {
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
std::string japanese_lines(std::uint32_t seed, int ascii_percent, int longest) {
    static constexpr std::array<std::string_view, 24> CHARACTERS{
        "日", "本", "語", "端", "末", "表", "示", "文", "章", "漢", "字", "接",
        "の", "は", "を", "に", "す", "ま", "カ", "タ", "ナ", "ー", "、", "。",
    };
    Dice dice(seed);
    return seeded_lines(dice, 0, longest, [&](std::string& text) {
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

constexpr std::array<std::pair<Redraw, std::string_view>, 5> REDRAWS{{
    {Redraw::Indexed, "256-colour pieces"},
    {Redraw::Picture, "direct colours in every cell"},
    {Redraw::Attributes, "attributes and 8 colours"},
    {Redraw::Repeated, "frames that repeat their colours"},
    {Redraw::Erased, "frames over an erased background"},
}};
constexpr std::array<GridSize, 2> REDRAW_SIZES{{{80, 24}, {160, 40}}};
constexpr std::array<std::uint32_t, 3> REDRAW_SEEDS{21, 22, 23};
/// Frames are made until an input is this long.
constexpr std::size_t REDRAW_BYTES = 2 << 20;

/// A piece of a redrawn row: its rendition and how many cells it takes.
struct Piece {
    std::string rendition;
    int cells = 0;
};

std::string redraw_rendition(Dice& dice, Redraw form) {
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
std::vector<Piece> row_pieces(Dice& dice, int columns, Redraw form) {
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
std::string picture_color(int layer, int row, int column, int frame, Dice& dice) {
    const auto channel = [&](int scale) {
        return (row * scale + column * 3 + frame * 5 + dice.roll(0, 2)) % 256;
    };
    return fmt::format("{}8;2;{};{};{}", layer, channel(2), channel(5), channel(7));
}

/// Frames of a screen of `size` redrawn in place, until the text is `REDRAW_BYTES` long.
std::string redrawn_frames(std::uint32_t seed, GridSize size, Redraw form) {
    Dice dice(seed);
    std::vector<std::vector<Piece>> repeated;
    for (int row = 0; form == Redraw::Repeated && row < size.rows; ++row)
        repeated.push_back(row_pieces(dice, size.columns, form));
    std::string text;
    for (int frame = 0; text.size() < REDRAW_BYTES; ++frame) {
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

struct RedrawInput {
    GridSize size;
    std::string text;
};

/// The redrawn screens by size and way ("80 x 24/256-colour pieces"), each with an input for every seed. A
/// way is judged by the input that it takes slowest.
const std::map<std::string, std::map<std::string, RedrawInput>>& redraw_inputs() {
    static const auto INPUTS = [] {
        std::map<std::string, std::map<std::string, RedrawInput>> all;
        for (const GridSize size : REDRAW_SIZES) {
            for (const auto& [form, name] : REDRAWS) {
                auto& named = all[fmt::format("{} x {}/{}", size.columns, size.rows, name)];
                for (const std::uint32_t seed : REDRAW_SEEDS)
                    named[fmt::format("seed {}", seed)] = {size, redrawn_frames(seed, size, form)};
            }
        }
        return all;
    }();
    return INPUTS;
}

/// The inputs of each kind, by kind and name. A kind is judged by the input that it takes slowest.
const std::map<std::string, std::map<std::string, std::string>>& inputs() {
    static const auto INPUTS = [] {
        std::map<std::string, std::map<std::string, std::string>> all;
        all["plain"] = {
            {"word000 to word999", lines_of(plain_word)},
            {"short lines", plain_lines(1, 79)},
            {"short lines, again", plain_lines(2, 79)},
            {"lines that wrap", plain_lines(3, 200)},
        };
        all["colored"] = {
            {"one colour per word", lines_of(colored_word)},
            {"16 colours", colored_lines(4, RenditionForm::Basic)},
            {"256 colours", colored_lines(5, RenditionForm::Indexed)},
            {"direct colours", colored_lines(6, RenditionForm::Direct)},
            {"attributes and colours", colored_lines(7, RenditionForm::Attributes)},
            {"underline colours", colored_lines(8, RenditionForm::Underline)},
            {"attributes switched off", colored_lines(12, RenditionForm::Switched)},
        };
        all["japanese"] = {
            {"two words", lines_of(japanese_word)},
            {"mixed words", japanese_lines(9, 0, 79)},
            {"with ASCII", japanese_lines(10, 40, 79)},
            {"lines that wrap", japanese_lines(11, 10, 200)},
        };
        return all;
    }();
    return INPUTS;
}

void feed_in_chunks(std::string_view text, const auto& feed) {
    for (std::size_t at = 0; at < text.size(); at += CHUNK_BYTES) feed(text.substr(at, CHUNK_BYTES));
}

void feed(Terminal& terminal, std::string_view text) {
    feed_in_chunks(text, [&](std::string_view chunk) { terminal.filter_output_bytes(bytes_of(chunk)); });
}

/// The rows that the lines of `text` take on the screen, the history included.
std::size_t rows_taken(std::string_view text) {
    Terminal terminal({.settings = {.scrollback_lines = LINES * 3}, .size = SIZE});
    feed(terminal, text);
    return terminal.viewport().history_lines + terminal.copy_screen().cursor.value().position.row;
}

/// An input's name says whether its lines wrap, and the figures would mislead were it wrong.
void check_wrapping() {
    for (const auto& [kind, named] : inputs()) {
        for (const auto& [name, text] : named) {
            const bool wraps = name == "lines that wrap";
            const auto lines = static_cast<std::size_t>(std::ranges::count(text, '\n'));
            if ((rows_taken(text) > lines) != wraps) {
                fmt::print(stderr, "The lines of {}/{} {}.\n", kind, name, wraps ? "do not wrap" : "wrap");
                std::exit(1);
            }
        }
    }
}

/// A redrawn screen must stay in place, or it would measure scrolling.
void check_in_place() {
    for (const auto& [way, named] : redraw_inputs()) {
        for (const auto& [name, input] : named) {
            Terminal terminal({.settings = {.scrollback_lines = USUAL_HISTORY}, .size = input.size});
            feed(terminal, input.text);
            if (terminal.viewport().history_lines != 0) {
                fmt::print(stderr, "The frames of redraw/{}/{} scroll.\n", way, name);
                std::exit(1);
            }
        }
    }
}

Terminal with_full_history(std::uint32_t history, std::string_view text, GridSize size = SIZE) {
    Terminal terminal({.settings = {.scrollback_lines = history}, .size = size});
    while (std::cmp_less(terminal.viewport().history_lines, history)) feed(terminal, text);
    return terminal;
}

void ours(benchmark::State& state, const std::string& text, std::uint32_t history) {
    Terminal terminal = with_full_history(history, text);
    for ([[maybe_unused]] auto round : state) feed(terminal, text);
    state.SetBytesProcessed(state.iterations() * std::ssize(text));
}

/// Redrawn over a full history, from a screen that the frames have drawn once.
void ours_redrawn(benchmark::State& state, const RedrawInput& input) {
    Terminal terminal = with_full_history(USUAL_HISTORY, inputs().at("plain").at("short lines"), input.size);
    feed(terminal, input.text);
    for ([[maybe_unused]] auto round : state) feed(terminal, input.text);
    state.SetBytesProcessed(state.iterations() * std::ssize(input.text));
}

/// As the window feeds them: in pieces of up to 4 KiB, cut anywhere and so often within a sequence, the
/// output taken after each, and the screen copied now and then.
void ours_redrawn_in_pieces(benchmark::State& state, const RedrawInput& input) {
    Terminal terminal = with_full_history(USUAL_HISTORY, inputs().at("plain").at("short lines"), input.size);
    feed(terminal, input.text);
    Dice dice(1);
    std::vector<std::string_view> pieces;
    for (std::string_view rest = input.text; !rest.empty();) {
        pieces.push_back(rest.substr(0, PIECE_BYTES - static_cast<std::size_t>(dice.roll(0, 511))));
        rest.remove_prefix(pieces.back().size());
    }
    ScreenCopy screen;
    int count = 0;
    for ([[maybe_unused]] auto round : state) {
        for (const std::string_view piece : pieces) {
            TerminalOutput output = terminal.filter_output_bytes(bytes_of(piece));
            benchmark::DoNotOptimize(output);
            if (++count % PIECES_A_COPY == 0) terminal.copy_screen(screen);
        }
    }
    state.SetBytesProcessed(state.iterations() * std::ssize(input.text));
}

void libvterm(benchmark::State& state, const std::string& text, GridSize size = SIZE) {
    VTerm* peer = vterm_new(size.rows, size.columns);
    vterm_set_utf8(peer, 1);
    vterm_screen_reset(vterm_obtain_screen(peer), 1);
    for ([[maybe_unused]] auto round : state) {
        feed_in_chunks(text,
                       [&](std::string_view chunk) { vterm_input_write(peer, chunk.data(), chunk.size()); });
    }
    state.SetBytesProcessed(state.iterations() * std::ssize(text));
    vterm_free(peer);
}

/// "ours/KIND/INPUT" and "libvterm/KIND/INPUT" for every input, each pair run one after the other.
void register_inputs() {
    check_wrapping();
    for (const auto& [kind, named] : inputs()) {
        for (const auto& [name, text] : named) {
            benchmark::RegisterBenchmark(
                fmt::format("ours/{}/{}", kind, name).c_str(),
                [&text](benchmark::State& state) { ours(state, text, USUAL_HISTORY); });
            benchmark::RegisterBenchmark(fmt::format("libvterm/{}/{}", kind, name).c_str(),
                                         [&text](benchmark::State& state) { libvterm(state, text); });
        }
    }
    check_in_place();
    for (const auto& [way, named] : redraw_inputs()) {
        for (const auto& [name, input] : named) {
            benchmark::RegisterBenchmark(fmt::format("ours/redraw/{}/{}", way, name).c_str(),
                                         [&input](benchmark::State& state) { ours_redrawn(state, input); });
            benchmark::RegisterBenchmark(
                fmt::format("libvterm/redraw/{}/{}", way, name).c_str(),
                [&input](benchmark::State& state) { libvterm(state, input.text, input.size); });
        }
        // One seed of each way is enough to see what the pieces cost beside feeding whole.
        const auto& [name, input] = *named.begin();
        benchmark::RegisterBenchmark(
            fmt::format("pieces/redraw/{}/{}", way, name).c_str(),
            [&input](benchmark::State& state) { ours_redrawn_in_pieces(state, input); });
    }
    const std::string& plain = inputs().at("plain").at("word000 to word999");
    benchmark::RegisterBenchmark("ours/long_history",
                                 [&plain](benchmark::State& state) { ours(state, plain, LONG_HISTORY); });
}

void copy(benchmark::State& state, std::uint32_t history) {
    Terminal terminal = with_full_history(history, lines_of(colored_word));
    terminal.apply_scroll(ScrollToOffset{static_cast<std::int32_t>(history / 2)});
    ScreenCopy screen;
    for ([[maybe_unused]] auto round : state) terminal.copy_screen(screen);
}

void rewrap(benchmark::State& state) {
    Terminal terminal = with_full_history(USUAL_HISTORY, lines_of(colored_word));
    for ([[maybe_unused]] auto round : state) {
        terminal.resize_terminal(
            {static_cast<std::uint16_t>(terminal.size().columns == 70 ? 71 : 70), SIZE.rows}, {});
    }
}

double heap_bytes() {
    const auto heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd);
}

void memory(benchmark::State& state, WordMaker word) {
    const std::string text = lines_of(word);
    for ([[maybe_unused]] auto round : state) {
        const double before = heap_bytes();
        Terminal terminal({.settings = {.scrollback_lines = LONG_HISTORY}, .size = SIZE});
        state.counters["empty"] = heap_bytes() - before;
        terminal = with_full_history(USUAL_HISTORY, text);
        state.counters["full"] = heap_bytes() - before;
    }
}

[[maybe_unused]] const bool REGISTERED = (register_inputs(), true);
BENCHMARK_CAPTURE(copy, usual_history, USUAL_HISTORY);
BENCHMARK_CAPTURE(copy, long_history, LONG_HISTORY);
BENCHMARK(rewrap);
BENCHMARK_CAPTURE(memory, plain, plain_word);
BENCHMARK_CAPTURE(memory, colored, colored_word);
BENCHMARK_CAPTURE(memory, japanese, japanese_word);
BENCHMARK_CAPTURE(memory, rainbow, rainbow_word);

}  // namespace
}  // namespace brisvane::term

// Feeds the terminal engine, or libvterm, one input of the benchmark's corpus, a file or a seeded random
// stream, and either feeds it once more alone for its instructions to be counted, or prints all that the
// engine shows of it. It uses only the engine's public interface, so that the same source builds against an
// earlier engine and the two can be measured and compared like with like.
//
//   brisvane-term-driver list
//   brisvane-term-driver count ours|libvterm|pieces INPUT
//   brisvane-term-driver dump whole|pieces|BYTES INPUT
//   brisvane-term-driver print INPUT
//
// where INPUT is `corpus SHAPE NAME`, `file PATH COLUMNS ROWS` or `random SEED`.

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <fmt/core.h>
#include <vterm.h>

#include "brisvane/base/utf8.hpp"
#include "brisvane/term/terminal.hpp"
#include "terminal_corpus.hpp"
#include "terminal_feeding.hpp"

namespace brisvane::term {
namespace {

using corpus::Dice;
using feeding::feed;
using feeding::feed_in_chunks;
using feeding::USUAL_HISTORY;

/// Less than the longest inputs take, so that the printed history has dropped lines too.
constexpr std::uint32_t DUMPED_HISTORY = 2'000;
constexpr std::size_t RANDOM_BYTES = 48 << 10;

/// A palette whose sixteen colours differ from one another and from every other colour's, so that a dump
/// tells each basic colour, and the bright one that bold text takes, from the rest. The default one is all
/// black.
Palette distinct_palette() {
    Palette palette;
    for (std::size_t index = 0; index < palette.ansi.size(); ++index)
        palette.ansi[index] = {static_cast<std::uint8_t>(1 + index), 2, 3};
    return palette;
}

struct Fed {
    GridSize size;
    std::string text;
};

// Behaviour that was changed on purpose since the earliest engine that the driver is built against. Random
// streams leave out what would show it, and the comparer names each.
//
// REP repeats nothing after CAN, SUB, a cancelled or malformed sequence, a skipped string, a C1 control or a
// combining mark: the streams write REP only right after a printable character.
// A row erased from its first column to its last no longer joins the line above or below: the streams erase
// no row whole (no EL 2; ECH and DCH of fewer cells than a row; EL 1 only after the cursor is placed short of
// the last column).

/// A line written across the edge of a scrolling region and the region edited after it: the joins of wrapped
/// rows at a region's top and bottom must be cut or kept as its rows move, are inserted, deleted or erased.
/// The other pieces are short and seldom reach the last column: without these, few streams would wrap a line
/// into a region.
void wrap_into_region(Dice& dice, GridSize size, std::string& text) {
    const int top = dice.roll(1, size.rows - 1);
    const int bottom = dice.roll(top + 1, size.rows);
    // The row written from: above the region, its top, its bottom or below it, so that the line wraps into
    // it, within it or out of it.
    const std::array<int, 4> rows{std::max(top - 1, 1), top, std::max(bottom - 1, top), bottom};
    const int row = dice.pick(std::span<const int>(rows));
    const int column = dice.roll(1, size.columns);
    text += fmt::format("\x1B[?6l\x1B[?7h\x1B[{};{}r\x1B[{};{}H", top, bottom, row, column);
    const int cells = size.columns - column + 1 + dice.roll(1, size.columns * 2);
    text += corpus::ascii_word(dice, cells);
    if (dice.chance(50)) text += "\r\n";
    for (int edits = dice.roll(1, 4); edits > 0; --edits) {
        const int count = dice.chance(70) ? 1 : dice.roll(2, bottom - top + 2);
        const int within = dice.roll(top, bottom);
        switch (dice.roll(0, 8)) {
            case 0:  // Scrolled up from its bottom line.
                text +=
                    fmt::format("\x1B[{};1H", bottom) + std::string(static_cast<std::size_t>(count), '\n');
                break;
            case 1:  // Scrolled down from its top line.
                text += fmt::format("\x1B[{};1H", top);
                for (int times = 0; times < count; ++times) text += "\033M";
                break;
            case 2: text += fmt::format("\x1B[{}S", count); break;
            case 3: text += fmt::format("\x1B[{}T", count); break;
            case 4: text += fmt::format("\x1B[{};1H\x1B[{}L", within, count); break;
            case 5: text += fmt::format("\x1B[{};1H\x1B[{}M", within, count); break;
            case 6:  // Erased in part, as the streams never erase a row whole.
                text += fmt::format("\x1B[{};{}H\x1B[{}K", within, dice.roll(2, size.columns - 1),
                                    dice.roll(0, 1));
                break;
            case 7:
                text += fmt::format("\x1B[{};{}H\x1B[{}X", within, dice.roll(1, size.columns),
                                    dice.roll(1, size.columns - 1));
                break;
            default:  // Another line across an edge, into the region as it now stands.
                text += fmt::format("\x1B[{};{}H", dice.pick(std::span<const int>(rows)),
                                    dice.roll(1, size.columns));
                text += corpus::ascii_word(dice, dice.roll(size.columns / 2, size.columns * 2));
        }
    }
    if (dice.chance(50)) text += "\x1B[r";
}

/// A stream of text, controls and sequences in every form the engine reads, seeded, cut nowhere in
/// particular.
std::string random_stream(std::uint32_t seed, GridSize size) {
    static constexpr std::array<std::string_view, 14> TEXTS{
        "a",      "word", "0123456789", " ",      "日本",          "語",       "Ω", "\U0001F600",
        "\u00e9", "\xff", "e\u0301",    "\u200b", "x\u0308\u0323", "\xe2\x82",
    };
    static constexpr std::array<std::string_view, 24> FINALS{"A", "B", "C", "D", "E", "F", "G", "H",
                                                             "d", "f", "J", "K", "X", "@", "P", "L",
                                                             "M", "S", "T", "m", "r", "g", "I", "Z"};
    // ESC is written \033 here, which cannot run on into a following digit or letter as \x1B would.
    // clang-format off
    static constexpr std::array<std::string_view, 36> SEQUENCES{
        "\r", "\n", "\b", "\t", "\a", "\v", "\f", "\016", "\017",
        "\0337", "\0338", "\033M", "\033D", "\033E", "\033H", "\033(0", "\033(B",
        "\033[?1049h", "\033[?1049l", "\033[?7l", "\033[?7h", "\033[?6h", "\033[?6l", "\033[?1h", "\033[?25l",
        "\033[4h", "\033[4l", "\033[c", "\033[6n", "\033[5 q", "\033[?2004h",
        "\033]0;title\a", "\033]4;1;rgb:12/34/56\a", "\033]10;?\a", "\033]52;c;aGVsbG8=\a", "\033]104\a",
    };
    // clang-format on
    Dice dice(seed);
    std::string text;
    bool after_character = false;
    while (text.size() < RANDOM_BYTES) {
        const int what = dice.roll(0, 104);
        if (what >= 100) {
            wrap_into_region(dice, size, text);
            after_character = false;
            continue;
        }
        if (what < 40) {
            std::string_view last;
            for (int count = dice.roll(1, 8); count > 0; --count) {
                last = dice.pick(std::span<const std::string_view>(TEXTS));
                text += last;
            }
            // The first nine end in a character of their own: no mark, no broken or replaced one.
            after_character = std::ranges::find(TEXTS, last) - TEXTS.begin() < 9;
            if (dice.chance(50)) {
                text += "\r\n";
                after_character = false;
            }
            continue;
        }
        if (what < 55) {
            text += dice.pick(std::span<const std::string_view>(SEQUENCES));
        } else if (what < 70) {
            text += fmt::format("\x1B[{}m",
                                corpus::rendition(dice, static_cast<corpus::RenditionForm>(dice.roll(0, 4))));
        } else if (what < 75) {
            text += fmt::format("\x1B[{};{}H", dice.roll(0, size.rows + 2), dice.roll(0, size.columns + 2));
        } else if (what < 78) {
            // A region now and then; most programs set one only for a while.
            text += dice.chance(60)
                        ? "\x1B[r"
                        : fmt::format("\x1B[{};{}r", dice.roll(1, size.rows), dice.roll(1, size.rows));
        } else if (what < 80) {
            text +=
                fmt::format("\x1B[{};{}H\x1B[1K", dice.roll(1, size.rows), dice.roll(1, size.columns - 1));
        } else if (what < 82) {
            // ED 3 drops the history, so it is rare.
            text += fmt::format("\x1B[{}J", dice.chance(1) ? 3 : dice.roll(0, 2));
        } else if (what < 90) {
            const std::string_view final = dice.pick(std::span<const std::string_view>(FINALS));
            if (final == "K" || final == "J") {
                text += fmt::format("\x1B[{};{}H\x1B[K", dice.roll(1, size.rows), dice.roll(2, size.columns));
            } else if (final == "X" || final == "P") {
                text += fmt::format("\x1B[{}{}", dice.roll(0, size.columns - 1), final);
            } else {
                text += fmt::format("\x1B[{}{}", dice.roll(0, 30), final);
            }
        } else if (what < 93) {
            if (after_character) text += fmt::format("\x1B[{}b", dice.roll(0, 100));
        } else if (what < 96) {
            text += fmt::format(
                "\x1B[?{}{}",
                dice.pick(std::span<const int>(std::array{1, 5, 6, 7, 25, 47, 1000, 1002, 1006, 2004})),
                dice.chance(50) ? 'h' : 'l');
        } else {
            text += dice.chance(50) ? "\x1B[3g"
                                    : "\x1B"
                                      "H";
        }
        after_character = false;
    }
    // Half of the streams end on the main screen without a region, where the history shows.
    if (seed % 2 == 1) text += "\x1B[?1049l\x1B[r";
    return text;
}

std::optional<std::uint16_t> number_of(std::string_view text) {
    std::uint32_t value = 0;
    if (text.empty() || text.size() > 5) return std::nullopt;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(digit - '0');
    }
    if (value == 0 || value > 1000) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

/// The input that the arguments name, or nothing with the reason on standard error.
std::optional<Fed> input_of(std::span<char*> arguments) {
    const std::string_view source = arguments.empty() ? "" : arguments[0];
    if (source == "corpus" && arguments.size() == 3) {
        for (corpus::Shape& shape : corpus::shapes()) {
            if (shape.name != arguments[1]) continue;
            for (corpus::Input& input : shape.inputs)
                if (input.name == arguments[2]) return Fed{shape.size, input.make()};
        }
        fmt::print(stderr, "The corpus has no input {}/{}.\n", arguments[1], arguments[2]);
        return std::nullopt;
    }
    if (source == "file" && arguments.size() == 4) {
        const auto columns = number_of(arguments[2]);
        const auto rows = number_of(arguments[3]);
        std::ifstream file(arguments[1], std::ios::binary);
        if (!columns || !rows || !file) {
            fmt::print(stderr, "Cannot read {} as an input of {} x {}.\n", arguments[1], arguments[2],
                       arguments[3]);
            return std::nullopt;
        }
        return Fed{{*columns, *rows}, std::string(std::istreambuf_iterator<char>(file), {})};
    }
    if (source == "random" && arguments.size() == 2) {
        if (const auto seed = number_of(arguments[1]))
            return Fed{corpus::SIZE, random_stream(*seed, corpus::SIZE)};
    }
    fmt::print(stderr, "An input is `corpus SHAPE NAME`, `file PATH COLUMNS ROWS` or `random SEED`.\n");
    return std::nullopt;
}

// The counted parts: `count` is run under callgrind with --toggle-collect=*measured_*.

[[gnu::noinline]] void measured_ours(Terminal& terminal, std::string_view text) {
    feed(terminal, text);
}

[[gnu::noinline]] void measured_libvterm(VTerm* peer, std::string_view text) {
    feed_in_chunks(text,
                   [&](std::string_view chunk) { vterm_input_write(peer, chunk.data(), chunk.size()); });
}

/// As a session is given a flood: in pieces of up to 4 KiB, cut anywhere and so often within a sequence, with
/// the output taken after each.
[[gnu::noinline]] void measured_pieces(Terminal& terminal, std::span<const std::string_view> pieces) {
    for (const std::string_view piece : pieces) terminal.filter_output_bytes(bytes_of(piece));
}

/// The pieces in which the server's reads of the pseudo-terminal, about 4 KiB at a time, bring the text.
std::vector<std::string_view> read_pieces(std::string_view text) {
    constexpr std::size_t READ_BYTES = 4 << 10;
    Dice dice(1);
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        pieces.push_back(text.substr(0, READ_BYTES - static_cast<std::size_t>(dice.roll(0, 511))));
        text.remove_prefix(pieces.back().size());
    }
    return pieces;
}

/// Feeds the input once, over a full history, and once more to be counted, as the benchmark's loops did:
/// in chunks of an SSH packet, or with `pieces` in the pieces of a flood.
int count(std::string_view engine, const Fed& input) {
    if (engine == "ours" || engine == "pieces") {
        Terminal terminal({.settings = {.scrollback_lines = USUAL_HISTORY}, .size = input.size});
        const std::string filler = corpus::plain_lines(1, 79, 2'000);
        while (std::cmp_less(terminal.viewport().history_lines, USUAL_HISTORY)) feed(terminal, filler);
        feed(terminal, input.text);
        if (engine == "ours") {
            measured_ours(terminal, input.text);
        } else {
            measured_pieces(terminal, read_pieces(input.text));
        }
        return 0;
    }
    if (engine == "libvterm") {
        VTerm* peer = vterm_new(input.size.rows, input.size.columns);
        vterm_set_utf8(peer, 1);
        vterm_screen_reset(vterm_obtain_screen(peer), 1);
        measured_libvterm(peer, input.text);
        measured_libvterm(peer, input.text);
        vterm_free(peer);
        return 0;
    }
    fmt::print(stderr, "The engines are ours, ours in pieces, and libvterm.\n");
    return 2;
}

/// Pieces of 1 to 4096 bytes, and now and then a run of tiny ones, which cut sequences and characters
/// anywhere.
std::vector<std::string_view> pieces_of(std::string_view text, std::uint32_t seed) {
    Dice dice(seed);
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        const int longest = dice.chance(10) ? 8 : 4096;
        pieces.push_back(text.substr(0, static_cast<std::size_t>(dice.roll(1, longest))));
        text.remove_prefix(pieces.back().size());
    }
    return pieces;
}

class Printer {
public:
    template <typename... Arguments>
    void line(fmt::format_string<Arguments...> format, Arguments&&... arguments) {
        fmt::format_to(std::back_inserter(text_), format, std::forward<Arguments>(arguments)...);
        text_ += '\n';
    }
    void flush() {
        std::fwrite(text_.data(), 1, text_.size(), stdout);
        text_.clear();
    }

private:
    std::string text_;
};

std::string escaped(std::string_view text) {
    std::string shown;
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte < 0x20 || byte == 0x7F || byte == '\\') {
            shown += fmt::format("\\x{:02x}", byte);
        } else {
            shown += character;
        }
    }
    return shown;
}

std::string color(Rgb rgb) {
    return fmt::format("{:02x}{:02x}{:02x}", rgb.red, rgb.green, rgb.blue);
}

std::string style_of(const ScreenCell& cell) {
    return fmt::format("{}/{}/{} u{}{}{}{}{}{}{}{}", color(cell.foreground), color(cell.background),
                       cell.underline_color ? color(*cell.underline_color) : "-",
                       static_cast<int>(cell.underline), cell.bold ? " bold" : "",
                       cell.italic ? " italic" : "", cell.strikeout ? " strikeout" : "",
                       cell.hidden ? " hidden" : "", cell.inverse ? " inverse" : "", cell.wide ? " wide" : "",
                       cell.wide_spacer ? " spacer" : "");
}

/// Each row's characters, then its runs of one style.
void print_screen(Printer& out, const ScreenCopy& screen) {
    out.line("screen {} x {}, {} pictures, background {}, cursor colour {}", screen.size.columns,
             screen.size.rows, screen.images.size(), color(screen.default_background),
             color(screen.cursor_color));
    if (screen.cursor) {
        out.line("cursor {},{} shape {}{}", screen.cursor->position.row, screen.cursor->position.column,
                 static_cast<int>(screen.cursor->shape), screen.cursor->wide ? " wide" : "");
    }
    for (std::size_t row = 0; row < screen.size.rows; ++row) {
        const std::span<const ScreenCell> cells = screen.row(row);
        std::string text;
        for (const ScreenCell& cell : cells) {
            append_utf8(text, cell.character);
            for (const char32_t mark : cell.combining) append_utf8(text, mark);
        }
        out.line("{:3}|{}|", row, escaped(text));
        for (std::size_t start = 0; start < cells.size();) {
            std::size_t end = start + 1;
            const std::string style = style_of(cells[start]);
            while (end < cells.size() && style_of(cells[end]) == style) ++end;
            out.line("    {}+{} {}", start, end - start, style);
            start = end;
        }
    }
}

/// The history and the screen as a selection copies them, which shows where lines wrap onto the next row.
void print_all_text(Printer& out, Terminal& terminal) {
    const Viewport view = terminal.viewport();
    terminal.start_selection(SelectionKind::Plain, {-view.history_lines, 0}, Side::Left);
    terminal.extend_selection({view.size.rows - 1, view.size.columns - 1}, Side::Right);
    out.line("all the text at {} x {}: {}", view.size.columns, view.size.rows,
             escaped(terminal.selected_text().value_or("(none)")));
    terminal.clear_selection();
}

/// Everything that the terminal shows: what it asked of the world, its modes, its selection, and every line
/// of its history and screen with their styles.
/// The way is `whole`, `pieces`, or a count of bytes: only so many of the input's first ones, fed whole.
int dump(std::string_view way, const Fed& input) {
    std::string_view text = input.text;
    if (way != "whole" && way != "pieces") {
        std::size_t bytes = 0;
        const auto [end, error] = std::from_chars(way.data(), way.data() + way.size(), bytes);
        if (error != std::errc() || end != way.data() + way.size()) {
            fmt::print(stderr, "The input is fed whole, in pieces or as far as a count of bytes.\n");
            return 2;
        }
        text = text.substr(0, bytes);
        way = "whole";
    }
    Printer out;
    Terminal terminal({.settings = {.scrollback_lines = DUMPED_HISTORY, .palette = distinct_palette()},
                       .size = input.size,
                       .osc52_write = true});
    // Fed whole, the input is cut only after the line feed nearest before its middle, where the selection is
    // made.
    const std::size_t middle = text.substr(0, text.size() / 2).rfind('\n') + 1;
    const std::vector<std::string_view> pieces =
        way == "whole" ? std::vector<std::string_view>{text.substr(0, middle), text.substr(middle)}
                       : pieces_of(text, 7);
    std::string reply;
    const auto take = [&](std::string_view piece) {
        TerminalOutput output = terminal.filter_output_bytes(bytes_of(piece));
        reply += chars_of(output.reply);
        for (const TerminalEffect& effect : output.effects) {
            if (const auto* title = std::get_if<Title>(&effect)) out.line("title {}", escaped(title->text));
            if (std::holds_alternative<Bell>(effect)) out.line("bell");
            if (const auto* store = std::get_if<ClipboardStore>(&effect))
                out.line("clipboard {}", escaped(store->text));
        }
        if (const auto asked = terminal.take_image_requests().size())
            out.line("{} pictures asked for", asked);
    };
    // Halfway, a selection is made and the view scrolled back, and both must stay on their text as the rest
    // comes.
    std::size_t fed = 0;
    bool halfway = false;
    for (const std::string_view piece : pieces) {
        take(piece);
        fed += piece.size();
        if (!halfway && fed >= middle) {
            halfway = true;
            const int rows = input.size.rows;
            terminal.start_selection(SelectionKind::Plain, {rows / 3, 2}, Side::Left);
            terminal.extend_selection({rows - 2, input.size.columns / 2}, Side::Right);
            terminal.apply_scroll(ScrollLines{3});
            out.line("halfway: view {} of {}", terminal.viewport().display_offset,
                     terminal.viewport().history_lines);
        }
    }
    out.line("reply {}", escaped(reply));
    const Viewport view = terminal.viewport();
    out.line("size {} x {}, history {}, view {}", view.size.columns, view.size.rows, view.history_lines,
             view.display_offset);
    const InputModes modes = terminal.input_modes();
    out.line("modes cursor {} keypad {} paste {} focus {} alternate {} scroll {} newline {} mouse {} {}",
             modes.application_cursor, modes.application_keypad, modes.bracketed_paste, modes.focus_reports,
             modes.alternate_screen, modes.alternate_scroll, modes.newline_mode,
             static_cast<int>(modes.mouse_encoding), static_cast<int>(modes.mouse_mode));
    out.line("selection made halfway: {}", escaped(terminal.selected_text().value_or("(none)")));
    for (std::int32_t offset = view.history_lines;; offset = std::max(0, offset - view.size.rows)) {
        terminal.apply_scroll(ScrollToOffset{offset});
        out.line("view {}", terminal.viewport().display_offset);
        print_screen(out, terminal.copy_screen());
        out.flush();
        if (offset == 0) break;
    }
    // All the text, which shows where lines wrap onto the next row, and selections of every kind, from the
    // history into the screen, made again at the end.
    print_all_text(out, terminal);
    Dice dice(view.history_lines);
    for (const SelectionKind kind :
         {SelectionKind::Plain, SelectionKind::Block, SelectionKind::Word, SelectionKind::Line}) {
        const Point from{dice.roll(-view.history_lines, view.size.rows - 1),
                         dice.roll(0, view.size.columns - 1)};
        const Point to{dice.roll(from.line, view.size.rows - 1), dice.roll(0, view.size.columns - 1)};
        terminal.start_selection(kind, from, Side::Left);
        terminal.extend_selection(to, dice.chance(50) ? Side::Left : Side::Right);
        out.line("selection {} from {},{} to {},{}: {}", static_cast<int>(kind), from.line, from.column,
                 to.line, to.column, escaped(terminal.selected_text().value_or("(none)")));
    }
    terminal.scroll_to_bottom();
    print_screen(out, terminal.copy_screen());
    // Re-wrapped narrower and wider.
    for (const GridSize size : {GridSize{static_cast<std::uint16_t>(view.size.columns - 17), view.size.rows},
                                GridSize{static_cast<std::uint16_t>(view.size.columns + 23),
                                         static_cast<std::uint16_t>(view.size.rows + 6)}}) {
        terminal.resize_terminal(size, {});
        print_all_text(out, terminal);
        print_screen(out, terminal.copy_screen());
    }
    out.flush();
    return std::fflush(stdout) == 0 ? 0 : 1;
}

/// Each input of the corpus, once its inputs are checked: a stream's name says whether its lines wrap, and a
/// redrawn screen stays in place, or the figures would mislead.
int list() {
    for (const corpus::Shape& shape : corpus::shapes()) {
        for (const corpus::Input& input : shape.inputs) {
            const std::string text = input.make();
            Terminal terminal({.settings = {.scrollback_lines = 1'000'000}, .size = shape.size});
            feed(terminal, text);
            const auto history = terminal.viewport().history_lines;
            if (shape.name.starts_with("redrawn") && history != 0) {
                fmt::print(stderr, "The frames of {}/{} scroll.\n", shape.name, input.name);
                return 1;
            }
            const bool stream =
                shape.name == "plain lines" || shape.name == "colour" || shape.name == "Japanese";
            const auto lines = std::ranges::count(text, '\n');
            const auto rows = history + terminal.copy_screen().cursor.value().position.row;
            if (stream && (rows > lines) != (input.name == "lines that wrap")) {
                fmt::print(stderr, "The lines of {}/{} {}.\n", shape.name, input.name,
                           rows > lines ? "wrap" : "do not wrap");
                return 1;
            }
            fmt::print("{}\t{}\t{}\t{}\t{}\n", shape.name, input.name, shape.size.columns, shape.size.rows,
                       text.size());
        }
    }
    return 0;
}

int run(std::span<char*> arguments) {
    const std::string_view command = arguments.empty() ? "" : arguments[0];
    if (command == "list" && arguments.size() == 1) return list();
    if (command == "print" && arguments.size() >= 2) {
        const auto input = input_of(arguments.subspan(1));
        if (!input) return 2;
        std::fwrite(input->text.data(), 1, input->text.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if ((command == "count" || command == "dump") && arguments.size() >= 3) {
        const auto input = input_of(arguments.subspan(2));
        if (!input) return 2;
        return command == "count" ? count(arguments[1], *input) : dump(arguments[1], *input);
    }
    fmt::print(stderr,
               "usage: brisvane-term-driver list\n"
               "       brisvane-term-driver count ours|libvterm|pieces INPUT\n"
               "       brisvane-term-driver dump whole|pieces|BYTES INPUT\n"
               "       brisvane-term-driver print INPUT\n"
               "INPUT: corpus SHAPE NAME | file PATH COLUMNS ROWS | random SEED\n");
    return 2;
}

}  // namespace
}  // namespace brisvane::term

int main(int argc, char** argv) {
    return brisvane::term::run(std::span(argv + 1, argv + argc));
}

// What screens redrawn in place cost as the window feeds them beside fed whole, and what a long history
// costs. The costs of each shape of output beside libvterm and an earlier engine are counted in instructions
// through terminal_driver.cpp.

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

#include "terminal_corpus.hpp"
#include "terminal_feeding.hpp"

namespace brisvane::term {
namespace {

using namespace corpus;
using namespace feeding;

constexpr std::uint32_t LONG_HISTORY = 1'000'000;
/// What the window is given at a time of a flood: the server reads the pseudo-terminal about 4 KiB at a time.
constexpr std::size_t PIECE_BYTES = 4 << 10;
/// The window copies the screen for drawing up to 60 times a second, about once in this many pieces of a
/// flood.
constexpr int PIECES_A_COPY = 512;
/// One input of each way of redrawing a screen, whose cost in pieces is set beside its cost fed whole.
struct RedrawInput {
    std::string way;
    GridSize size;
    std::string text;
};

const std::vector<RedrawInput>& redraw_inputs() {
    static const auto INPUTS = [] {
        std::vector<RedrawInput> all;
        for (const GridSize size : REDRAW_SIZES) {
            for (const auto& [form, name] : REDRAWS) {
                all.push_back(
                    {fmt::format("{} x {}/{}/seed {}", size.columns, size.rows, name, REDRAW_SEEDS[0]), size,
                     redrawn_frames(REDRAW_SEEDS[0], size, form)});
            }
        }
        return all;
    }();
    return INPUTS;
}

const std::string& short_lines() {
    static const std::string TEXT = plain_lines(1, 79);
    return TEXT;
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
    Terminal terminal = with_full_history(USUAL_HISTORY, short_lines(), input.size);
    feed(terminal, input.text);
    for ([[maybe_unused]] auto round : state) feed(terminal, input.text);
    state.SetBytesProcessed(state.iterations() * std::ssize(input.text));
}

/// As the window feeds them: in pieces of up to 4 KiB, cut anywhere and so often within a sequence, the
/// output taken after each, and the screen copied now and then.
void ours_redrawn_in_pieces(benchmark::State& state, const RedrawInput& input) {
    Terminal terminal = with_full_history(USUAL_HISTORY, short_lines(), input.size);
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

/// "ours/redraw/WAY" and "pieces/redraw/WAY" for one input of each way of redrawing, and a plain stream over
/// a long history and over the usual one.
void register_inputs() {
    for (const RedrawInput& input : redraw_inputs()) {
        benchmark::RegisterBenchmark(fmt::format("ours/redraw/{}", input.way).c_str(),
                                     [&input](benchmark::State& state) { ours_redrawn(state, input); });
        benchmark::RegisterBenchmark(
            fmt::format("pieces/redraw/{}", input.way).c_str(),
            [&input](benchmark::State& state) { ours_redrawn_in_pieces(state, input); });
    }
    static const std::string PLAIN = lines_of(plain_word);
    benchmark::RegisterBenchmark("ours/usual_history",
                                 [](benchmark::State& state) { ours(state, PLAIN, USUAL_HISTORY); });
    benchmark::RegisterBenchmark("ours/long_history",
                                 [](benchmark::State& state) { ours(state, PLAIN, LONG_HISTORY); });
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

// What a long history costs. The costs of each shape of output beside libvterm and an earlier engine, and of
// screens redrawn in the pieces of a flood beside fed whole, are counted in instructions through
// terminal_driver.cpp.

#include "brisvane/term/terminal.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include "terminal_corpus.hpp"
#include "terminal_feeding.hpp"

namespace brisvane::term {
namespace {

using namespace corpus;
using namespace feeding;

// Times feeding, copying the screen and changing the width on terminals whose scrollback is
// already full, and measures the heap that a terminal takes. with_full_history prepares the
// terminals before the timed rounds, except in memory, where filling is part of the round and the
// counters are the result.
constexpr std::uint32_t LONG_HISTORY = 1'000'000;

// Feeds the text again and again until the history holds `history` lines, so the text must scroll
// or the loop never ends. A stream of 20,000 lines adds 19,977 to the history on its first feed,
// as 24 rows stay on the screen, and needs 51 feeds to fill 1,000,000.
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

/// The plain stream fed over a long history and over the usual one.
const std::string& plain_stream() {
    static const std::string TEXT = lines_of(plain_word);
    return TEXT;
}

void copy(benchmark::State& state, std::uint32_t history) {
    Terminal terminal = with_full_history(history, lines_of(colored_word));
    // Half way up, at offset 500,000 of 1,000,000, the copied rows come from the history.
    terminal.apply_scroll(ScrollToOffset{static_cast<std::int32_t>(history / 2)});
    ScreenCopy screen;
    for ([[maybe_unused]] auto round : state) terminal.copy_screen(screen);
}

void rewrap(benchmark::State& state) {
    Terminal terminal = with_full_history(USUAL_HISTORY, lines_of(colored_word));
    // The width goes from 80 to 70, then 71, 70 and so on, so that every round changes it. The
    // lines are 79 cells wide and take two rows at either width.
    for ([[maybe_unused]] auto round : state) {
        terminal.resize_terminal(
            {static_cast<std::uint16_t>(terminal.size().columns == 70 ? 71 : 70), SIZE.rows}, {});
    }
}

double heap_bytes() {
    // Large blocks are mapped outside malloc's arenas and counted apart, so both figures are
    // added.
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

BENCHMARK_CAPTURE(ours, usual_history, plain_stream(), USUAL_HISTORY);
BENCHMARK_CAPTURE(ours, long_history, plain_stream(), LONG_HISTORY);
BENCHMARK_CAPTURE(copy, usual_history, USUAL_HISTORY);
BENCHMARK_CAPTURE(copy, long_history, LONG_HISTORY);
BENCHMARK(rewrap);
BENCHMARK_CAPTURE(memory, plain, plain_word);
BENCHMARK_CAPTURE(memory, colored, colored_word);
BENCHMARK_CAPTURE(memory, japanese, japanese_word);
BENCHMARK_CAPTURE(memory, rainbow, rainbow_word);

}  // namespace
}  // namespace brisvane::term

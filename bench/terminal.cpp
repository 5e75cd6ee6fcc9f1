// How fast the terminal takes output at 80 x 24, beside libvterm, and what a long history costs.

#include "brisvane/term/terminal.hpp"

#include <string>
#include <utility>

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

void feed_in_chunks(std::string_view text, const auto& feed) {
    for (std::size_t at = 0; at < text.size(); at += CHUNK_BYTES) feed(text.substr(at, CHUNK_BYTES));
}

void feed(Terminal& terminal, std::string_view text) {
    feed_in_chunks(text, [&](std::string_view chunk) { terminal.filter_output_bytes(bytes_of(chunk)); });
}

Terminal with_full_history(std::uint32_t history, std::string_view text) {
    Terminal terminal({.settings = {.scrollback_lines = history}, .size = SIZE});
    while (std::cmp_less(terminal.viewport().history_lines, history)) feed(terminal, text);
    return terminal;
}

void ours(benchmark::State& state, WordMaker word, std::uint32_t history) {
    const std::string text = lines_of(word);
    Terminal terminal = with_full_history(history, text);
    for ([[maybe_unused]] auto round : state) feed(terminal, text);
    state.SetBytesProcessed(state.iterations() * std::ssize(text));
}

void libvterm(benchmark::State& state, WordMaker word) {
    const std::string text = lines_of(word);
    VTerm* peer = vterm_new(SIZE.rows, SIZE.columns);
    vterm_set_utf8(peer, 1);
    vterm_screen_reset(vterm_obtain_screen(peer), 1);
    for ([[maybe_unused]] auto round : state) {
        feed_in_chunks(text,
                       [&](std::string_view chunk) { vterm_input_write(peer, chunk.data(), chunk.size()); });
    }
    state.SetBytesProcessed(state.iterations() * std::ssize(text));
    vterm_free(peer);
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

BENCHMARK_CAPTURE(ours, plain, plain_word, USUAL_HISTORY);
BENCHMARK_CAPTURE(libvterm, plain, plain_word);
BENCHMARK_CAPTURE(ours, colored, colored_word, USUAL_HISTORY);
BENCHMARK_CAPTURE(libvterm, colored, colored_word);
BENCHMARK_CAPTURE(ours, japanese, japanese_word, USUAL_HISTORY);
BENCHMARK_CAPTURE(libvterm, japanese, japanese_word);
BENCHMARK_CAPTURE(ours, long_history, plain_word, LONG_HISTORY);
BENCHMARK_CAPTURE(copy, usual_history, USUAL_HISTORY);
BENCHMARK_CAPTURE(copy, long_history, LONG_HISTORY);
BENCHMARK(rewrap);
BENCHMARK_CAPTURE(memory, plain, plain_word);
BENCHMARK_CAPTURE(memory, colored, colored_word);
BENCHMARK_CAPTURE(memory, japanese, japanese_word);
BENCHMARK_CAPTURE(memory, rainbow, rainbow_word);

}  // namespace
}  // namespace brisvane::term

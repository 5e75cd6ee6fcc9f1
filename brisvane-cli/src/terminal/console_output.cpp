#include "terminal/console_output.hpp"

#include <algorithm>
#include <utility>

#include "brisvane/base/utf8.hpp"
#include "brisvane/platform/console.hpp"

namespace brisvane::cli {
namespace {

constexpr char ESC = '\x1B';
constexpr char BEL = '\a';

/// A longer sequence is written as it comes: holding it back would hold back the output that follows.
constexpr std::size_t MAX_HELD_BYTES = 4096;

bool is_string_introducer(char byte) {
    return byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_';
}

/// Whether `text`, which starts with ESC and holds no other, is a sequence that needs more bytes.
bool is_unfinished_sequence(std::string_view text) {
    if (text.size() == 1) return true;
    // A string, which BEL or ST ends. The ESC that starts an ST would be the last one.
    if (is_string_introducer(text[1])) return !text.contains(BEL);
    // Parameters and intermediates, with the final byte still to come.
    if (text[1] == '[')
        return text.find_first_not_of("0123456789:;<=>? !\"#$%&'()*+,-./", 2) == std::string_view::npos;
    return std::ranges::all_of(text.substr(1), [](char byte) { return byte >= 0x20 && byte <= 0x2F; });
}

/// The length of an escape sequence that the end of `text` leaves unfinished, if it may be held back.
std::size_t unfinished_sequence_tail(std::string_view text) {
    const std::string_view tail = text.substr(text.size() - std::min(text.size(), MAX_HELD_BYTES));
    std::size_t start = tail.rfind(ESC);
    if (start == std::string_view::npos || !is_unfinished_sequence(tail.substr(start))) return 0;
    // A last ESC of its own may be the first half of the terminator of a string that began before it.
    if (start + 1 == tail.size() && start > 0) {
        const std::size_t string_start = tail.rfind(ESC, start - 1);
        if (string_start != std::string_view::npos && string_start + 1 < start &&
            is_string_introducer(tail[string_start + 1]) &&
            is_unfinished_sequence(tail.substr(string_start, start - string_start))) {
            start = string_start;
        }
    }
    return tail.size() - start;
}

}  // namespace

ConsoleOutput::ConsoleOutput()
    : sink_([](std::string_view text) {
          return platform::write_standard_stream(platform::StandardStream::Output, text);
      }) {}

ConsoleOutput::ConsoleOutput(Sink sink) : sink_(std::move(sink)) {}

IoResult<void> ConsoleOutput::write(std::string_view chunk) {
    const std::string joined = pending_.empty() ? std::string() : pending_ + std::string(chunk);
    if (!joined.empty()) chunk = joined;

    std::size_t held = unfinished_sequence_tail(chunk);
    if (held == 0) held = incomplete_utf8_tail(chunk);
    const std::string_view whole = chunk.substr(0, chunk.size() - held);
    pending_ = chunk.substr(whole.size());
    return is_valid_utf8(whole) ? sink_(whole) : sink_(lossy_utf8(whole));
}

IoResult<void> ConsoleOutput::finish() {
    std::string rest = std::exchange(pending_, {});
    if (unfinished_sequence_tail(rest) > 0) return {};
    return sink_(lossy_utf8(rest));
}

}  // namespace brisvane::cli

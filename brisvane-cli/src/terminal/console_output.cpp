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

/// The bytes that may come between an escape and its final byte.
constexpr std::string_view INTERMEDIATES = " !\"#$%&'()*+,-./";
/// And in a control sequence, between its "[" and its final byte.
constexpr std::string_view PARAMETERS_AND_INTERMEDIATES = "0123456789:;<=>? !\"#$%&'()*+,-./";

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
        return text.find_first_not_of(PARAMETERS_AND_INTERMEDIATES, 2) == std::string_view::npos;
    return text.find_first_not_of(INTERMEDIATES, 1) == std::string_view::npos;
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

/// Where the escape sequence that starts at `start` ends, or the end of `text`.
std::size_t end_of_sequence(std::string_view text, std::size_t start) {
    const std::size_t introducer = start + 1;
    if (introducer >= text.size()) return text.size();
    if (text[introducer] == '[') {
        const std::size_t final = text.find_first_not_of(PARAMETERS_AND_INTERMEDIATES, introducer + 1);
        return final == std::string_view::npos ? text.size() : final + 1;
    }
    if (is_string_introducer(text[introducer])) {
        const std::size_t end = text.find_first_of("\a\x1B", introducer + 1);
        if (end == std::string_view::npos) return text.size();
        return end + (text[end] == BEL ? 1 : 2);
    }
    const std::size_t final = text.find_first_not_of(INTERMEDIATES, introducer);
    return final == std::string_view::npos ? text.size() : final + 1;
}

/// Whether `text` shows anything, escape sequences and controls aside.
bool shows_text(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == ESC) {
            at = end_of_sequence(text, at);
            continue;
        }
        if (static_cast<unsigned char>(text[at]) >= 0x20 && text[at] != 0x7F) return true;
        ++at;
    }
    return false;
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
    return is_valid_utf8(whole) ? pass_on(whole) : pass_on(lossy_utf8(whole));
}

IoResult<void> ConsoleOutput::finish() {
    std::string rest = std::exchange(pending_, {});
    if (unfinished_sequence_tail(rest) > 0) return {};
    return pass_on(lossy_utf8(rest));
}

IoResult<void> ConsoleOutput::end_line() {
    if (!std::exchange(mid_line_, false)) return {};
    return sink_("\r\n");
}

IoResult<void> ConsoleOutput::pass_on(std::string_view text) {
    // A carriage return leaves the line's text where it is; only a line feed moves on to an empty line.
    const std::size_t line_feed = text.rfind('\n');
    if (line_feed != std::string_view::npos) {
        mid_line_ = shows_text(text.substr(line_feed + 1));
    } else {
        mid_line_ = mid_line_ || shows_text(text);
    }
    return sink_(text);
}

}  // namespace brisvane::cli

/*
 * Separates text from escape sequences as output arrives in pieces of any size. In the ground
 * state filter() hands whole stretches up to the next ESC to write_text(), which decodes them and
 * passes each character to write(); in other states it feeds single bytes to after(), which only
 * picks the next state. The state, an unfinished character and whether a line is beginning stay in
 * the object between calls, so one writer must see a terminal's output in order.
 */
#include "brisvane/record/text_log.hpp"

#include <utility>

#include <fmt/core.h>

#include "brisvane/base/text.hpp"
#include "brisvane/base/utf8.hpp"

namespace brisvane::record {
namespace {

constexpr std::uint8_t BEL = 0x07;
constexpr std::uint8_t CAN = 0x18;
constexpr std::uint8_t SUB = 0x1A;
constexpr std::uint8_t ESC = 0x1B;
constexpr std::uint8_t STRING_TERMINATOR = 0x9C;

std::string time_stamp(const platform::LocalTime& t) {
    return fmt::format("[{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03}] ", t.year, t.month, t.day, t.hour,
                       t.minute, t.second, t.millisecond);
}

}  // namespace

// What lasts for one call only: the stamp for lines that begin in this piece, and the text
// collected so far.
struct TextLogWriter::Piece {
    std::string line_prefix;
    std::string text;
};

std::string TextLogWriter::filter(ByteView output, const platform::LocalTime& time) {
    Piece piece{time_stamps_ ? time_stamp(time) : ""};
    piece.text.reserve(output.size());
    for (std::string_view rest = chars_of(output); !rest.empty(); rest.remove_prefix(1)) {
        if (state_ == State::Ground) {
            // Without an ESC, find() gives npos and the text runs to the end of the piece.
            const std::string_view text = rest.substr(0, rest.find(ESC));
            rest.remove_prefix(text.size());
            // The flag is true only when the text ends with the piece. Before an ESC a cut
            // character can no longer be completed, and even an empty text makes write_text() deal
            // with bytes left from the last piece.
            write_text(text, rest.empty(), piece);
            if (rest.empty()) break;
        }
        const auto byte = static_cast<std::uint8_t>(rest.front());
        // A terminal acts on these even in the middle of a sequence, though not inside a string.
        const bool is_short_sequence = state_ == State::Escape || state_ == State::EscapeIntermediate ||
                                       state_ == State::ControlSequence;
        // In ESC [ 3 LF 1 m the line feed is written at once and the sequence goes on to its "m".
        if (is_short_sequence && (byte == '\t' || byte == '\n')) write(byte, piece);
        state_ = after(state_, byte);
    }
    return std::move(piece.text);
}

TextLogWriter::State TextLogWriter::after(State state, std::uint8_t byte) {
    using enum State;
    if (byte == CAN || byte == SUB) return Ground;
    if (byte == ESC) return Escape;
    const bool is_intermediate = byte >= 0x20 && byte <= 0x2F;
    const bool is_parameter = byte >= 0x30 && byte <= 0x3F;
    const bool is_final = byte >= 0x40 && byte <= 0x7E;

    switch (state) {
        case Escape:
            if (is_intermediate) return EscapeIntermediate;
            if (byte == 'P') return DeviceControlEntry;
            if (byte == '[') return ControlSequence;
            if (byte == ']') return OperatingSystemCommand;
            if (byte == 'X' || byte == '^' || byte == '_') return Ignore;
            [[fallthrough]];
        // ESC ( B takes "(" as an intermediate and ends with "B". Control bytes leave the state as
        // it is.
        case EscapeIntermediate: return is_parameter || is_final ? Ground : state;
        case ControlSequence: return is_final ? Ground : state;
        case DeviceControlEntry:
        case DeviceControlParameter:
        case DeviceControlIntermediate:
            if (is_final) return DeviceControlPassthrough;
            if (is_intermediate) return DeviceControlIntermediate;
            if (!is_parameter) return state;
            if (state == DeviceControlEntry) return DeviceControlParameter;
            // The bytes "<" to "?" are allowed only as the first parameter, which the entry state
            // has let pass. Later ones, or any parameter after an intermediate, make the rest of
            // the string ignored.
            return state == DeviceControlIntermediate || byte >= '<' ? Ignore : state;
        case DeviceControlPassthrough: return byte == STRING_TERMINATOR ? Ground : state;
        // 0x9C does not end this string: it also occurs inside UTF-8 characters that a window
        // title may hold, such as 本 (E6 9C AC).
        case OperatingSystemCommand: return byte == BEL ? Ground : state;
        case Ground:
        case Ignore: return state;
    }
    std::unreachable();
}

void TextLogWriter::write_text(std::string_view text, bool more_may_follow, Piece& piece) {
    // Takes the pending bytes and clears them in one step. `joined` must live as long as the loop,
    // because `text` then points into it.
    std::string joined = std::exchange(pending_, {});
    if (!joined.empty()) text = joined += text;
    while (!text.empty()) {
        const Utf8Step step = decode_utf8(text);
        if (step.status == Utf8Step::Status::Incomplete && more_may_follow) {
            // If a piece ends with E2 82, both bytes wait here, and AC at the start of the next
            // piece completes the euro sign.
            pending_ = text;
            return;
        }
        // A byte from 0x80 to 0x9F on its own is an 8-bit control, not a broken character.
        const auto lead = static_cast<std::uint8_t>(text.front());
        // Passing the raw byte on lets write() drop it as a control, where the decoded character
        // would leave a mark in the log.
        write(is_control(lead) ? lead : step.character, piece);
        text.remove_prefix(step.length);
    }
}

void TextLogWriter::write(char32_t character, Piece& piece) {
    if (is_control(character) && character != '\t' && character != '\n') return;
    // The stamp waits for the first character that is kept, so dropped controls do not start a
    // line, while a lone LF does: an empty line is stamped too. CR is dropped above, which turns
    // CR LF into LF.
    if (at_line_start_) piece.text += piece.line_prefix;
    at_line_start_ = character == '\n';
    append_utf8(piece.text, character);
}

}  // namespace brisvane::record

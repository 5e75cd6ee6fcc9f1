#include "parser.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "brisvane/base/text.hpp"
#include "brisvane/base/utf8.hpp"
#include "interpreter.hpp"

namespace brisvane::term {
namespace {

constexpr char BEL = 0x07;
constexpr char CAN = 0x18;
constexpr char SUB = 0x1A;
constexpr char ESC = 0x1B;

constexpr bool in_range(char byte, std::uint8_t first, std::uint8_t last) {
    return static_cast<std::uint8_t>(byte) >= first && static_cast<std::uint8_t>(byte) <= last;
}

constexpr bool is_c0(char byte) {
    return in_range(byte, 0x00, 0x1F);
}

/// ESC, CAN and SUB end whatever is under way.
constexpr bool is_interruption(char byte) {
    return byte == ESC || byte == CAN || byte == SUB;
}

constexpr bool is_intermediate(char byte) {
    return in_range(byte, 0x20, 0x2F);
}

constexpr bool is_printable_ascii(char byte) {
    return in_range(byte, 0x20, 0x7E);
}

constexpr bool is_beyond_ascii(char byte) {
    return in_range(byte, 0x80, 0xFF);
}

/// Looks at eight bytes at a time. A carry between them can only come from a byte that already ends the run.
std::size_t printable_ascii_length(std::string_view text) {
    static_assert(std::endian::native == std::endian::little);
    constexpr std::uint64_t EACH_BYTE = 0x0101'0101'0101'0101;
    std::size_t length = 0;
    for (std::uint64_t word = 0; length + sizeof word <= text.size(); length += sizeof word) {
        std::memcpy(&word, text.data() + length, sizeof word);
        const std::uint64_t outside = ((word - EACH_BYTE * 0x20) | (word + EACH_BYTE)) & EACH_BYTE * 0x80;
        if (outside != 0) return length + std::countr_zero(outside) / 8;
    }
    while (length < text.size() && is_printable_ascii(text[length])) ++length;
    return length;
}

/// The character that begins `text`, when it is printable ASCII or takes two or three bytes as nearly all
/// others do, and removes its bytes; or 0, leaving the text, for anything else. Lead bytes whose sequences
/// could be overlong, surrogates or C1 controls are left to the full decoder.
char32_t common_character(std::string_view& text) {
    const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(text[at]); };
    const auto continues = [&](std::size_t at) { return at < text.size() && (byte(at) & 0xC0) == 0x80; };
    const std::uint8_t lead = byte(0);
    if (lead >= 0x20 && lead < 0x7F) {
        text.remove_prefix(1);
        return lead;
    }
    if (lead >= 0xC3 && lead <= 0xDF && continues(1)) {
        const char32_t character = (lead & 0x1FU) << 6 | (byte(1) & 0x3FU);
        text.remove_prefix(2);
        return character;
    }
    if (lead >= 0xE1 && lead <= 0xEF && lead != 0xED && continues(1) && continues(2)) {
        const char32_t character = (lead & 0x0FU) << 12 | (byte(1) & 0x3FU) << 6 | (byte(2) & 0x3FU);
        text.remove_prefix(3);
        return character;
    }
    return 0;
}

}  // namespace

void Parameters::clear() {
    values_[0] = 0;
    size_ = 1;
    joined_ = 0;
}

std::size_t Parameters::read(std::string_view text) {
    const char* const begin = text.data();
    return static_cast<std::size_t>(read(begin, begin + text.size(), size_, joined_, values_[size_ - 1]) -
                                    begin);
}

const char* Parameters::read(const char* at, const char* end, std::size_t size, std::uint64_t joined,
                             unsigned value) {
    // Kept in locals until the end, as the loop would otherwise store them at every byte.
    for (; at != end; ++at) {
        // A colon and a semicolon follow the digits.
        const unsigned code = static_cast<std::uint8_t>(*at) - unsigned{'0'};
        if (code < 10) {
            value = value * 10 + code;
            if (value > 0xFFFF) [[unlikely]]
                value = 0xFFFF;
            continue;
        }
        if (code > ';' - '0') break;
        // Past the last place, the numbers that are dropped go into it, and no further.
        values_[size - 1] = static_cast<std::uint16_t>(value);
        if (code == ':' - '0') [[unlikely]]
            joined |= std::uint64_t{1} << size;
        size += size <= MAX_COUNT ? 1 : 0;
        value = 0;
    }
    values_[size - 1] = static_cast<std::uint16_t>(value);
    size_ = size;
    // The bit of a number past the last place, which is dropped, falls off here.
    joined_ = static_cast<std::uint32_t>(joined);
    return at;
}

template <typename Listener>
void Parser::feed(std::string_view input, Listener& listener) {
    while (!input.empty()) input = step(input, listener);
}

template <typename Listener>
std::string_view Parser::step(std::string_view input, Listener& listener) {
    switch (state_) {
        case State::Ground: return read_ground(input, listener);
        case State::Character: return complete_character(input, listener);
        case State::Escape: return read_escape(input, listener);
        case State::SequenceStart: return start_sequence(input);
        case State::Sequence: return read_sequence(input, listener);
        case State::Command: return read_command(input, listener);
        case State::CommandEscape: return end_command(input, listener);
        case State::SkippedString: return skip_string(input, listener);
    }
    std::unreachable();
}

template <typename Listener>
std::string_view Parser::read_ground(std::string_view input, Listener& listener) {
    // Text, controls and sequences take turns, so they are read here one after another for as long as each
    // ends where it began, in the ground state. Only a control, a character cut in two or a sequence that
    // does not come whole can leave it.
    const char* at = input.data();
    const char* const end = at + input.size();
    // Where fewer than three bytes are left, which cannot hold `ESC [` and a final byte.
    const char* const last_sequence = input.size() > 2 ? end - 2 : at;
    while (at != end) {
        if (is_printable_ascii(*at)) {
            const std::size_t length = printable_ascii_length({at, end});
            listener.print_ascii({at, length});
            at += length;
        } else if (*at == ESC && at < last_sequence && at[1] == '[') {
            // Most of what is not text is a control sequence, which is read here at once rather than a state
            // at a time.
            at += 2;
            if (!read_control_sequence(at, end, listener)) break;
        } else {
            if (is_beyond_ascii(*at)) {
                at = end - read_text({at, end}, listener).size();
            } else {
                take_control(*at++, listener);
            }
            if (state_ != State::Ground) break;
        }
    }
    return {at, end};
}

std::string_view Parser::read_text(std::string_view input, ParserListener& listener) {
    // A character alone between two sequences, as each cell of a picture in coloured half blocks is, needs
    // no buffer.
    const char32_t first = common_character(input);
    if (first != 0 && (input.empty() || is_c0(input[0]))) {
        listener.print({&first, 1});
        return input;
    }
    return read_longer_text(input, first, listener);
}

std::string_view Parser::read_longer_text(std::string_view input, char32_t first, ParserListener& listener) {
    std::array<char32_t, 256> text;  // NOLINT(*-member-init): clearing it would cost more than filling it
    text[0] = first;
    std::size_t length = first != 0 ? 1 : 0;
    while (length < text.size() && !input.empty() && !is_c0(input[0])) {
        if (const char32_t character = common_character(input); character != 0) {
            text[length++] = character;
            continue;
        }
        const Utf8Step next = decode_utf8(input);
        if (next.status == Utf8Step::Status::Incomplete) {
            partial_ = input;
            state_ = State::Character;
        } else if (next.character == U'\x7F') {
            // DEL is nothing, here as between sequences.
        } else if (is_control(next.character)) {
            // A C1 control, which is dropped after the text before it.
            if (length > 0) listener.print({text.data(), length});
            listener.discard();
            return input.substr(next.length);
        } else {
            text[length++] = next.character;
        }
        input.remove_prefix(next.length);
    }
    if (length > 0) listener.print({text.data(), length});
    return input;
}

std::string_view Parser::complete_character(std::string_view input, ParserListener& listener) {
    partial_.push_back(input[0]);
    const Utf8Step next = decode_utf8(partial_);
    if (next.status == Utf8Step::Status::Incomplete) return input.substr(1);
    state_ = State::Ground;
    if (is_control(next.character)) {
        listener.discard();
    } else {
        listener.print({&next.character, 1});
    }
    // A byte that does not continue the character is the start of something else.
    return next.status == Utf8Step::Status::Valid ? input.substr(1) : input;
}

std::string_view Parser::read_escape(std::string_view input, ParserListener& listener) {
    const char byte = input[0];
    const bool first = sequence_.intermediate == 0;
    if (is_beyond_ascii(byte)) {
        state_ = State::Ground;
        listener.discard();
        return input;
    }
    if (!is_printable_ascii(byte)) {
        take_control(byte, listener);
    } else if (is_intermediate(byte)) {
        take_intermediate(byte);
    } else if (first && byte == '[') {
        state_ = State::SequenceStart;
    } else if (first && byte == ']') {
        state_ = State::Command;
        listener.command_begin();
    } else if (first && (byte == 'P' || byte == 'X' || byte == '^' || byte == '_')) {
        state_ = State::SkippedString;
        listener.discard();
    } else {
        state_ = State::Ground;
        if (malformed_) {
            listener.discard();
        } else {
            listener.escape(sequence_.intermediate, byte);
        }
    }
    return input.substr(1);
}

std::string_view Parser::start_sequence(std::string_view input) {
    const bool marked = in_range(input[0], '<', '?');
    state_ = State::Sequence;
    sequence_.marker = marked ? input[0] : '\0';
    sequence_.parameters.clear();
    return input.substr(marked ? 1 : 0);
}

std::string_view Parser::read_sequence(std::string_view input, ParserListener& listener) {
    if (sequence_.intermediate == 0) {
        input = read_parameters(input);
        // Nearly every sequence ends with the byte after its numbers.
        if (!input.empty() && in_range(input[0], 0x40, 0x7E)) {
            finish_sequence(input[0], listener);
            return input.substr(1);
        }
    }
    for (; !input.empty() && state_ == State::Sequence; input.remove_prefix(1)) {
        const char byte = input[0];
        if ((in_range(byte, '0', '9') || byte == ';' || byte == ':') && sequence_.intermediate == 0) {
            // Numbers that a control interrupted go on here.
            sequence_.parameters.read(input.substr(0, 1));
        } else if (in_range(byte, 0x40, 0x7E)) {
            finish_sequence(byte, listener);
        } else if (is_intermediate(byte)) {
            take_intermediate(byte);
        } else if (is_printable_ascii(byte) || is_beyond_ascii(byte)) {
            malformed_ = true;
        } else {
            take_control(byte, listener);
        }
    }
    return input;
}

template <typename Listener>
bool Parser::read_control_sequence(const char*& at, const char* end, Listener& listener) {
    // Nearly every sequence is a few numbers and the byte after them, which ends it here without a change of
    // state. What the listener reads first is written last, where it can still be seen without a load.
    const char marker = in_range(*at, '<', '?') ? *at : '\0';
    at = sequence_.parameters.assign(at + (marker != 0 ? 1 : 0), end);
    sequence_.marker = marker;
    sequence_.intermediate = 0;
    if (at != end && in_range(*at, 0x40, 0x7E)) {
        sequence_.final = *at++;
        listener.control_sequence(sequence_);
        return true;
    }
    // Nothing was under way to be dropped.
    state_ = State::Sequence;
    malformed_ = false;
    at = end - read_sequence({at, end}, listener).size();
    return state_ == State::Ground;
}

std::string_view Parser::read_parameters(std::string_view input) {
    return input.substr(sequence_.parameters.read(input));
}

std::string_view Parser::read_command(std::string_view input, ParserListener& listener) {
    const std::size_t length = std::ranges::find_if(input, is_c0) - input.begin();
    if (length > 0) {
        listener.command_text(input.substr(0, length));
        return input.substr(length);
    }
    if (input[0] == BEL) {
        state_ = State::Ground;
        listener.command_end("\a");
    } else if (input[0] == ESC) {
        state_ = State::CommandEscape;
    } else if (is_interruption(input[0])) {
        interrupt(input[0], listener);
    }
    return input.substr(1);
}

std::string_view Parser::end_command(std::string_view input, ParserListener& listener) {
    if (input[0] != '\\') {
        interrupt(ESC, listener);
        return input;
    }
    state_ = State::Ground;
    listener.command_end("\x1B\\");
    return input.substr(1);
}

std::string_view Parser::skip_string(std::string_view input, ParserListener& listener) {
    for (std::size_t at = 0; at < input.size(); ++at) {
        if (is_interruption(input[at])) {
            interrupt(input[at], listener);
            return input.substr(at + 1);
        }
    }
    return {};
}

void Parser::interrupt(char byte, ParserListener& listener) {
    // Whatever was under way is dropped, and CAN and SUB mean nothing else.
    if (byte != ESC || state_ != State::Ground) listener.discard();
    state_ = byte == ESC ? State::Escape : State::Ground;
    sequence_.intermediate = 0;
    malformed_ = false;
}

void Parser::take_control(char byte, ParserListener& listener) {
    if (!is_c0(byte)) return;
    if (is_interruption(byte)) return interrupt(byte, listener);
    listener.execute(byte);
}

void Parser::finish_sequence(char final, ParserListener& listener) {
    state_ = State::Ground;
    sequence_.final = final;
    if (malformed_) return listener.discard();
    listener.control_sequence(sequence_);
}

void Parser::take_intermediate(char byte) {
    malformed_ = malformed_ || sequence_.intermediate != 0;
    sequence_.intermediate = byte;
}

// The terminal's own listener.
template void Parser::feed(std::string_view input, Interpreter& listener);

}  // namespace brisvane::term

#include "play/safe_output.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "brisvane/base/text.hpp"
#include "brisvane/base/utf8.hpp"

namespace brisvane::cli {
namespace {

constexpr char BEL = '\a';
constexpr char CAN = '\x18';
constexpr char SUB = '\x1A';
constexpr char ESC = '\x1B';

constexpr std::size_t MAX_SEQUENCE_BYTES = 64;
constexpr unsigned MAX_PARAMETER = 9999;
constexpr std::size_t MAX_TITLE_BYTES = 1024;
constexpr std::size_t MAX_COMMAND_BYTES = 1032;

/// Saving the cursor, the keypad's modes, index, tab stops and reset.
constexpr std::string_view ESCAPE_FINALS = "78=>DEHMc";
/// Moving and saving the cursor, erasing, inserting, scrolling, tab stops, rendition and margins.
constexpr std::string_view CONTROL_FINALS = "@ABCDEFGHIJKLMPSTXZ`adefgmrsu";
/// Cursor keys, reverse video, origin, wrapping, the cursor, the alternate screen and synchronised output.
constexpr std::array<unsigned, 11> PRIVATE_MODES{1, 5, 6, 7, 12, 25, 47, 1047, 1048, 1049, 2026};
/// Insertion.
constexpr std::array<unsigned, 1> ANSI_MODES{4};

bool is_format_control(char32_t character) {
    return character >= '\a' && character <= '\r';
}

bool is_intermediate(char byte) {
    return byte >= 0x20 && byte <= 0x2F;
}

/// Nothing unless every field is empty or a small enough number.
std::optional<std::vector<unsigned>> parse_parameters(std::string_view text) {
    std::vector<unsigned> values{0};
    for (const char c : text) {
        if (c == ':' || c == ';') {
            values.push_back(0);
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        values.back() = values.back() * 10 + static_cast<unsigned>(c - '0');
        if (values.back() > MAX_PARAMETER) return std::nullopt;
    }
    return values;
}

void write_filtered_mode_sequence(std::string_view marker, std::span<const unsigned> modes,
                                  std::span<const unsigned> allowed, char final_byte, std::string& output) {
    std::vector<unsigned> kept(modes.begin(), modes.end());
    std::erase_if(kept, [&](unsigned mode) { return std::ranges::find(allowed, mode) == allowed.end(); });
    if (!kept.empty()) output += fmt::format("\x1B[{}{}{}", marker, fmt::join(kept, ";"), final_byte);
}

void write_title_sequence(std::string_view command, std::string& output) {
    const bool sets_title =
        command.starts_with("0;") || command.starts_with("1;") || command.starts_with("2;");
    if (sets_title && command.size() - 2 <= MAX_TITLE_BYTES && is_valid_utf8(command) &&
        !contains_character(command, is_control)) {
        output += fmt::format("\x1B]{}\a", command);
    }
}

}  // namespace

void SafeOutput::feed(std::string_view chunk, std::string& output) {
    while (!chunk.empty()) {
        if (state_ == State::Ground) {
            const std::string_view text = chunk.substr(0, chunk.find(ESC));
            chunk.remove_prefix(text.size());
            ground(text, !chunk.empty(), output);
            if (chunk.empty()) return;
        }

        const char byte = chunk.front();
        chunk.remove_prefix(1);
        if (byte == CAN || byte == SUB) {
            enter(State::Ground);
        } else if (byte == ESC) {
            if (state_ == State::Osc) write_title_sequence(sequence_, output);
            enter(State::Escape);
        } else if (state_ == State::Escape || state_ == State::Csi) {
            take_sequence_byte(byte, output);
        } else if (state_ != State::Skip) {
            take_string_byte(byte, output);
        }
    }
}

void SafeOutput::finish(std::string& output) const {
    if (alternate_screen_) output += "\x1B[?1049l";
    if (line_drawing_) output += "\x1B(B";
    output += "\x1B[0m\x1B[?25h\x1B[?1l\x1B>";
}

void SafeOutput::enter(State state) {
    state_ = state;
    sequence_.clear();
}

void SafeOutput::ground(std::string_view text, bool escape_follows, std::string& output) {
    const std::string joined = pending_.empty() ? std::string() : std::exchange(pending_, {}).append(text);
    if (!joined.empty()) text = joined;

    while (!text.empty()) {
        const Utf8Step step = decode_utf8(text);
        if (step.status == Utf8Step::Status::Valid) {
            if (!is_control(step.character) || is_format_control(step.character))
                output += text.substr(0, step.length);
        } else if (step.status == Utf8Step::Status::Incomplete && !escape_follows) {
            pending_ = text;
            return;
        } else if (!is_control(static_cast<unsigned char>(text.front()))) {
            // A stray 8-bit control leaves no mark; any other damage does.
            append_utf8(output, REPLACEMENT_CHARACTER);
        }
        text.remove_prefix(step.length);
    }
}

void SafeOutput::take_sequence_byte(char byte, std::string& output) {
    const auto code = static_cast<unsigned char>(byte);
    const unsigned first_final = state_ == State::Escape ? 0x30 : 0x40;
    if (is_format_control(code)) output += byte;
    if (code < 0x20 || code > 0x7E) return;

    if (code < first_final) {
        // One byte beyond the limit is kept, to show that it was passed.
        if (sequence_.size() <= MAX_SEQUENCE_BYTES) sequence_ += byte;
    } else if (state_ == State::Escape) {
        enter(end_escape(byte, output));
    } else {
        end_control_sequence(byte, output);
        enter(State::Ground);
    }
}

void SafeOutput::take_string_byte(char byte, std::string& output) {
    if (byte == BEL) {
        write_title_sequence(sequence_, output);
        enter(State::Ground);
    } else if (state_ == State::Osc && static_cast<unsigned char>(byte) >= 0x20) {
        sequence_ += byte;
        if (sequence_.size() > MAX_COMMAND_BYTES) enter(State::SkipOsc);
    }
}

SafeOutput::State SafeOutput::end_escape(char final_byte, std::string& output) {
    if (sequence_.empty()) {
        if (final_byte == '[') return State::Csi;
        if (final_byte == ']') return State::Osc;
        if (std::string_view("PX^_").contains(final_byte)) return State::Skip;
        if (ESCAPE_FINALS.contains(final_byte)) output += {ESC, final_byte};
        if (final_byte == 'c') alternate_screen_ = line_drawing_ = false;
    } else if ((sequence_ == "(" || sequence_ == ")") && (final_byte == '0' || final_byte == 'B')) {
        output += {ESC, sequence_.front(), final_byte};
        if (sequence_ == "(") line_drawing_ = final_byte == '0';
    }
    return State::Ground;
}

void SafeOutput::end_control_sequence(char final_byte, std::string& output) {
    if (sequence_.size() > MAX_SEQUENCE_BYTES) return;

    // Any other private marker is no digit, and so fails as a parameter.
    const bool is_private = sequence_.starts_with('?');
    const std::string_view body = std::string_view(sequence_).substr(is_private ? 1 : 0);
    const std::string_view parameters(body.begin(), std::ranges::find_if(body, is_intermediate));
    const std::string_view intermediates = body.substr(parameters.size());
    const auto values = parse_parameters(parameters);
    if (!values) return;

    if (intermediates.empty() && (final_byte == 'h' || final_byte == 'l')) {
        if (is_private) return set_private_modes(*values, final_byte, output);
        return write_filtered_mode_sequence("", *values, ANSI_MODES, final_byte, output);
    }
    const bool sets_cursor_style = intermediates == " " && final_byte == 'q';
    if (!is_private &&
        (sets_cursor_style || (intermediates.empty() && CONTROL_FINALS.contains(final_byte)))) {
        output.append("\x1B[").append(sequence_).push_back(final_byte);
    }
}

void SafeOutput::set_private_modes(std::span<const unsigned> modes, char final_byte, std::string& output) {
    write_filtered_mode_sequence("?", modes, PRIVATE_MODES, final_byte, output);
    if (std::ranges::any_of(modes,
                            [](unsigned mode) { return mode == 47 || mode == 1047 || mode == 1049; })) {
        alternate_screen_ = final_byte == 'h';
    }
}

}  // namespace brisvane::cli

/*
 * Runs a state machine over the server's bytes and keeps its place between calls, so a command may
 * break off anywhere. Plain data is taken in whole runs, while the rest goes through step one byte
 * at a time, with parameters gathered until IAC SE.
 */
#include "parser.hpp"

#include <algorithm>
#include <utility>

#include "codes.hpp"

namespace brisvane::telnet {

Parser::Event Parser::next(ByteView& input) {
    // The first byte is not IAC, so the run holds at least that byte and ends before the next IAC
    // or with the input.
    if (state_ == State::Data && input.front() != IAC) {
        const ByteView run(input.begin(), std::ranges::find(input, IAC));
        input = input.subspan(run.size());
        return Data{run};
    }
    return step(std::exchange(input, input.subspan(1)).front());
}

Parser::Event Parser::step(std::uint8_t byte) {
    // The state falls back to Data unless a case sets another, so finished and ignored commands
    // need no reset.
    switch (std::exchange(state_, State::Data)) {
        case State::Data: state_ = State::Command; break;
        case State::Command:
            if (byte == IAC) return Data{ByteView(&IAC, 1)};
            begin_command(byte);
            break;
        case State::Option: return Negotiation{verb_, byte};
        case State::SubOption:
            sub_option_ = byte;
            parameters_.clear();
            overflowed_ = false;
            state_ = State::SubData;
            break;
        case State::SubData:
            if (byte == IAC) {
                state_ = State::SubCommand;
            } else {
                keep_parameter(byte);
            }
            break;
        case State::SubCommand:
            // After an overflow, SE goes on to begin_command, which ignores it, so the
            // subnegotiation ends without an event.
            if (byte == SE && !overflowed_) return Subnegotiation{sub_option_, parameters_};
            if (byte == IAC) {
                keep_parameter(byte);
            } else {
                begin_command(byte);
            }
            break;
    }
    return {};
}

// The other commands, such as NOP, Go Ahead and Data Mark, ask nothing of this client.
void Parser::begin_command(std::uint8_t byte) {
    if (byte == SB) {
        state_ = State::SubOption;
    } else if (byte >= WILL && byte <= DONT) {
        verb_ = byte;
        state_ = State::Option;
    }
}

void Parser::keep_parameter(std::uint8_t byte) {
    if (parameters_.size() < MAX_SUBNEGOTIATION) {
        parameters_.push_back(byte);
    } else {
        overflowed_ = true;
    }
    state_ = State::SubData;
}

}  // namespace brisvane::telnet

#pragma once

#include <cstddef>
#include <variant>

#include "brisvane/base/bytes.hpp"

namespace brisvane::telnet {

/// Splits what a server sends into data and commands, without knowing what any option means. A command
/// may be spread over any number of chunks.
class Parser {
public:
    /// Longer subnegotiations are dropped whole.
    static constexpr std::size_t MAX_SUBNEGOTIATION = 256;

    struct Data {
        ByteView bytes;
    };
    struct Negotiation {
        /// WILL, WONT, DO or DONT.
        std::uint8_t verb;
        std::uint8_t option;
    };
    struct Subnegotiation {
        std::uint8_t option;
        ByteView parameters;
    };
    using Event = std::variant<std::monostate, Data, Negotiation, Subnegotiation>;

    /// Takes at least one byte off the front of `input`, which must not be empty, and gives what they
    /// complete, if anything. Its views last until the next call.
    Event next(ByteView& input);

private:
    enum class State { Data, Command, Option, SubOption, SubData, SubCommand };

    Event step(std::uint8_t byte);
    void begin_command(std::uint8_t byte);
    void keep_parameter(std::uint8_t byte);

    State state_ = State::Data;
    std::uint8_t verb_ = 0;
    std::uint8_t sub_option_ = 0;
    Bytes parameters_;
    bool overflowed_ = false;
};

}  // namespace brisvane::telnet

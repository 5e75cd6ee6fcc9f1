#pragma once

#include <cstdint>

namespace brisvane::telnet {

// Commands (RFC 854). Each follows an IAC.
constexpr std::uint8_t SE = 240;
constexpr std::uint8_t BRK = 243;
constexpr std::uint8_t SB = 250;
constexpr std::uint8_t WILL = 251;
constexpr std::uint8_t WONT = 252;
constexpr std::uint8_t DO = 253;
constexpr std::uint8_t DONT = 254;
constexpr std::uint8_t IAC = 255;

// Options (RFC 856, 857, 858, 1091 and 1073).
constexpr std::uint8_t OPTION_BINARY = 0;
constexpr std::uint8_t OPTION_ECHO = 1;
constexpr std::uint8_t OPTION_SUPPRESS_GO_AHEAD = 3;
constexpr std::uint8_t OPTION_TERMINAL_TYPE = 24;
constexpr std::uint8_t OPTION_WINDOW_SIZE = 31;

constexpr std::uint8_t TERMINAL_TYPE_IS = 0;
constexpr std::uint8_t TERMINAL_TYPE_SEND = 1;

}  // namespace brisvane::telnet

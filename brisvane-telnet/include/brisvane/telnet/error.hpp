#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "brisvane/base/io_error.hpp"

namespace brisvane::telnet {

/// Why a Telnet connection could not be made, or ended without the server closing it.
struct TelnetError {
    struct Connect {
        std::string host;
        std::uint16_t port = 0;
        IoError cause;
    };
    struct Timeout {
        std::string host;
        std::uint16_t port = 0;
    };
    struct Lost {
        IoError cause;
    };
    struct TooManyNegotiations {};

    std::variant<Connect, Timeout, Lost, TooManyNegotiations> kind;
};

std::string describe(const TelnetError& error);

template <class T>
using TelnetResult = Result<T, TelnetError>;

}  // namespace brisvane::telnet

#pragma once

#include <cstdint>

namespace brisvane::telnet {

/// The size of the terminal, in cells.
struct WindowSize {
    std::uint16_t columns = 0;
    std::uint16_t rows = 0;
};

}  // namespace brisvane::telnet

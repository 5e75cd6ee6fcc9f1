#pragma once

// How the terminal's benchmarks and their driver give the engine its input, as a session does. The driver is
// built against earlier engines too, so this uses only what the engine has long offered.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "brisvane/term/terminal.hpp"

namespace brisvane::term::feeding {

/// The history that a session keeps unless told otherwise.
inline constexpr std::uint32_t USUAL_HISTORY = 10'000;
/// What an SSH packet brings.
inline constexpr std::size_t CHUNK_BYTES = 32 << 10;

void feed_in_chunks(std::string_view text, const auto& feed) {
    for (std::size_t at = 0; at < text.size(); at += CHUNK_BYTES) feed(text.substr(at, CHUNK_BYTES));
}

inline void feed(Terminal& terminal, std::string_view text) {
    feed_in_chunks(text, [&](std::string_view chunk) { terminal.filter_output_bytes(bytes_of(chunk)); });
}

}  // namespace brisvane::term::feeding

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brisvane::cli {

/// What one chunk of typing asks for.
struct EscapeScan {
    /// For the remote side.
    std::string bytes;
    /// For each "~B", how many of `bytes` precede it.
    std::vector<std::size_t> break_positions;
    /// "~." was typed; what followed it is dropped.
    bool disconnect = false;
};

/// Finds "~.", "~~" and "~B" at the start of a line, in typing that is cut anywhere.
class EscapeScanner {
public:
    enum class Breaks : std::uint8_t { Refused, Allowed };

    explicit EscapeScanner(Breaks breaks) : breaks_(breaks) {}

    EscapeScan scan(std::string_view typed);

private:
    Breaks breaks_;
    bool at_line_start_ = true;
    bool tilde_pending_ = false;
};

}  // namespace brisvane::cli

#pragma once

#include <array>
#include <cstdint>

#include "brisvane/base/rgb.hpp"

namespace brisvane::term {

struct GridSize {
    std::uint16_t columns = 80;
    std::uint16_t rows = 24;

    bool operator==(const GridSize&) const = default;
};

/// A terminal is never smaller: a wide character needs two columns.
inline constexpr GridSize SMALLEST_GRID = {.columns = 2, .rows = 1};

/// The size of one cell in physical pixels.
struct CellPixels {
    std::uint16_t width = 8;
    std::uint16_t height = 16;

    bool operator==(const CellPixels&) const = default;
};

struct Palette {
    std::array<Rgb, 16> ansi{};
    Rgb foreground{255, 255, 255};
    Rgb background{0, 0, 0};
    Rgb cursor{255, 255, 255};

    bool operator==(const Palette&) const = default;
};

struct ImageLimits {
    /// The largest picture file, counted after Base64 is taken off.
    std::uint64_t max_encoded_bytes = 16 << 20;
    std::uint64_t max_pixels = 16 << 20;
    /// What the pixels of all of a terminal's pictures may take; beyond it the oldest are dropped.
    std::uint64_t max_session_bytes = 256 << 20;

    bool operator==(const ImageLimits&) const = default;
};

/// What can change while a terminal lives.
struct TerminalSettings {
    std::uint32_t scrollback_lines = 10'000;
    ImageLimits images;
    Palette palette;

    bool operator==(const TerminalSettings&) const = default;
};

struct TerminalOptions {
    TerminalSettings settings;
    GridSize size;
    CellPixels cell;
    /// Whether the remote side may store text in the clipboard, and how many bytes of it.
    bool osc52_write = false;
    std::uint32_t osc52_max_bytes = 65'536;
};

}  // namespace brisvane::term

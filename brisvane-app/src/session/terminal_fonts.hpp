#pragma once

#include <string>
#include <vector>

#include "brisvane/term/options.hpp"
#include "brisvane/ui/font.hpp"

namespace brisvane::config {
struct FontConfig;
}

namespace brisvane::app {

/// What terminals are drawn with. A default one has only the built-in fonts.
struct TerminalFonts {
    ui::GridFont grid{};
    /// The families in use, each once and as the system spells it: the terminal's own, then its fallbacks.
    std::vector<std::string> families;
    /// The names in the settings that no installed family has.
    std::vector<std::string> missing;
};

/// Finds the fonts that the settings name. The system's default stands in for a missing family.
TerminalFonts resolve_terminal_fonts(const config::FontConfig& settings);

/// The size of one cell, which is always whole pixels.
struct CellMetrics {
    term::CellPixels pixels;
    /// Pixels per point.
    float scale = 1;

    /// In points.
    [[nodiscard]] float width() const { return static_cast<float>(pixels.width) / scale; }
    [[nodiscard]] float height() const { return static_cast<float>(pixels.height) / scale; }
};

CellMetrics measure_cell(const TerminalFonts& fonts, float scale);

}  // namespace brisvane::app

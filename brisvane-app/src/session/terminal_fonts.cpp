/*
 * Turns the font settings into a grid font, together with the names of the families used and of
 * those not found. The terminal's own family is settled first and the fallbacks follow in the
 * order of the settings. The resulting fonts then give the size of a cell at a window's scale.
 */
#include "session/terminal_fonts.hpp"

#include <algorithm>
#include <cmath>

#include "brisvane/base/text.hpp"
#include "brisvane/config/app_config.hpp"
#include "brisvane/platform/system_fonts.hpp"

namespace brisvane::app {
namespace {

ui::FontFile font_file(const platform::FontFace& face) {
    return {face.path, face.index};
}

std::optional<ui::FontFile> font_file(const std::optional<platform::FontFace>& face) {
    return face ? std::optional(font_file(*face)) : std::nullopt;
}

float usable_size(float size) {
    // std::clamp would hand a NaN straight through, so a size that is not finite is replaced by
    // the default one.
    if (!std::isfinite(size)) return config::FontConfig().size;
    return std::clamp(size, static_cast<float>(config::FONT_SIZE_BOUNDS.min),
                      static_cast<float>(config::FONT_SIZE_BOUNDS.max));
}

}  // namespace

TerminalFonts resolve_terminal_fonts(const config::FontConfig& settings) {
    std::vector<std::string> families;
    std::vector<std::string> missing;
    const auto find = [&](std::string_view written) -> std::optional<platform::FontFamily> {
        const std::string_view name = trim(written);
        // A blank name counts as no choice: it is neither looked up nor listed as missing.
        if (name.empty()) return std::nullopt;
        auto family = platform::find_font_family(name);
        if (!family) missing.emplace_back(name);
        return family;
    };

    ui::GridFontOptions options{.size = usable_size(settings.size)};
    auto primary = find(settings.family.value_or(""));
    // A name that was not found is already in missing by now, so the user can be told although the
    // default takes over.
    if (!primary) primary = platform::default_terminal_font();
    if (primary) {
        families.push_back(primary->name);
        options.primary = font_file(primary->regular);
        options.bold = font_file(primary->bold);
        options.italic = font_file(primary->italic);
        options.bold_italic = font_file(primary->bold_italic);
    }
    for (const std::string& name : settings.fallback) {
        const auto family = find(name);
        // Compares the system's spelling, so a fallback that repeats the terminal's own family or
        // an earlier fallback under another spelling is skipped too.
        if (!family || std::ranges::count(families, family->name) != 0) continue;
        families.push_back(family->name);
        options.fallbacks.push_back(font_file(family->regular));
    }
    return {ui::GridFont(std::move(options)), std::move(families), std::move(missing)};
}

CellMetrics measure_cell(const TerminalFonts& fonts, float scale) {
    const ui::PixelSize cell = fonts.grid.cell_pixels(scale);
    return {{static_cast<std::uint16_t>(cell.width), static_cast<std::uint16_t>(cell.height)}, scale};
}

}  // namespace brisvane::app

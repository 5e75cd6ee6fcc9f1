#pragma once

// What system_fonts.hpp needs of each system.

#include "brisvane/platform/system_fonts.hpp"

namespace brisvane::platform {

/// In any order, and perhaps with repetitions.
FontFamilyLists collect_font_families();

/// Several styles may name the same face.
std::optional<FontFamily> look_up_font_family(std::string_view name);

/// The families to try for a terminal, the best first.
std::vector<std::string> terminal_font_candidates();

}  // namespace brisvane::platform

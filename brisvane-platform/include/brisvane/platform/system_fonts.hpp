#pragma once

// The installed fonts. The system's collection is opened by the first call, and any thread may call.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brisvane/base/path.hpp"

namespace brisvane::platform {

struct FontFace {
    Path path;
    /// The face's place in its file, as FreeType counts.
    int index = 0;

    bool operator==(const FontFace&) const = default;
};

struct FontFamily {
    /// As the system spells it, which may differ from the name asked for.
    std::string name;
    /// The face nearest to normal width, upright style and weight 400.
    FontFace regular;
    /// Absent where the system would only imitate the style.
    std::optional<FontFace> bold;
    std::optional<FontFace> italic;
    std::optional<FontFace> bold_italic;
};

/// The family with this name, in any case and any of its languages; never a substitute.
std::optional<FontFamily> find_font_family(std::string_view name);

/// Cascadia Mono or else Consolas on Windows; elsewhere what the system calls "monospace".
std::optional<FontFamily> default_terminal_font();

/// Names of families, each once, sorted without regard to case.
struct FontFamilyLists {
    std::vector<std::string> all;
    std::vector<std::string> monospace;
};

/// It looks at every installed family, so ask once and keep the answer.
FontFamilyLists list_font_families();

}  // namespace brisvane::platform

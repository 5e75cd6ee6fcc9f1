/*
 * Puts common rules on top of the font functions that look up and collect families: styles without
 * a face of their own are dropped, and lists of names are sorted without repeats.
 */
#include <algorithm>

#include "brisvane/base/text.hpp"
#include "desktop/font_collection.hpp"

namespace brisvane::platform {
namespace {

// Sorts without regard to ASCII case, then by the exact name. The second key brings equal names
// together, which unique needs: "Arial", "arial", "Arial" become "Arial", "arial".
void sort_names(std::vector<std::string>& names) {
    std::ranges::sort(names, {},
                      [](const std::string& name) { return std::pair(to_ascii_lower(name), name); });
    names.erase(std::ranges::unique(names).begin(), names.end());
}

}  // namespace

std::optional<FontFamily> find_font_family(std::string_view name) {
    if (name.contains('\0')) return std::nullopt;
    std::optional<FontFamily> family = look_up_font_family(name);
    if (!family) return std::nullopt;
    // The styles of a variable font can share one face, which alone would draw them all alike.
    auto& [_, regular, bold, italic, bold_italic] = *family;
    // An empty style tells the caller that no separate face exists for it.
    if (bold_italic == regular || bold_italic == bold || bold_italic == italic) bold_italic.reset();
    if (bold == regular) bold.reset();
    if (italic == regular) italic.reset();
    return family;
}

// The order of the candidates is the order of preference.
std::optional<FontFamily> default_terminal_font() {
    for (const std::string& name : terminal_font_candidates()) {
        if (auto family = find_font_family(name)) return family;
    }
    return std::nullopt;
}

FontFamilyLists list_font_families() {
    FontFamilyLists lists = collect_font_families();
    sort_names(lists.all);
    sort_names(lists.monospace);
    return lists;
}

}  // namespace brisvane::platform

#include "desktop/font_collection.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

#include <fontconfig/fontconfig.h>

#include "brisvane/base/text.hpp"

namespace brisvane::platform {
namespace {

using Pattern = std::unique_ptr<FcPattern, decltype([](FcPattern* pattern) { FcPatternDestroy(pattern); })>;
using FontSet = std::unique_ptr<FcFontSet, decltype([](FcFontSet* set) { FcFontSetDestroy(set); })>;
using ObjectSet = std::unique_ptr<FcObjectSet, decltype([](FcObjectSet* set) { FcObjectSetDestroy(set); })>;

struct InstalledFace {
    /// The first is the usual one; the others are translations and older names.
    std::vector<std::string> families;
    FontFace face;
    int weight;
    int width;
    bool slanted;
    bool monospace;
};

std::vector<std::string> texts_of(const FcPattern* font, const char* property) {
    std::vector<std::string> texts;
    FcChar8* text = nullptr;
    for (int index = 0; FcPatternGetString(font, property, index, &text) == FcResultMatch; ++index) {
        texts.emplace_back(reinterpret_cast<const char*>(text));
    }
    return texts;
}

int number_of(const FcPattern* font, const char* property, int otherwise) {
    int number = 0;
    return FcPatternGetInteger(font, property, 0, &number) == FcResultMatch ? number : otherwise;
}

Pattern pattern_for(std::optional<std::string_view> family) {
    Pattern pattern(FcPatternCreate());
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // A variable font is also listed once for each of its named styles.
    FcPatternAddBool(pattern.get(), FC_VARIABLE, FcFalse);
    if (family) {
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(std::string(*family).c_str()));
    }
    return pattern;
}

/// The faces of one family, or of all.
std::vector<InstalledFace> installed_faces(std::optional<std::string_view> family) {
    const ObjectSet properties(
        FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_WIDTH, FC_SLANT, FC_SPACING, nullptr));
    const FontSet fonts(FcFontList(nullptr, pattern_for(family).get(), properties.get()));
    std::vector<InstalledFace> faces;
    for (int index = 0; fonts && index < fonts->nfont; ++index) {
        const FcPattern* font = fonts->fonts[index];
        std::vector<std::string> families = texts_of(font, FC_FAMILY);
        const std::vector<std::string> files = texts_of(font, FC_FILE);
        if (families.empty() || files.empty()) continue;
        faces.push_back({.families = std::move(families),
                         .face = {files.front(), number_of(font, FC_INDEX, 0)},
                         .weight = number_of(font, FC_WEIGHT, FC_WEIGHT_REGULAR),
                         .width = number_of(font, FC_WIDTH, FC_WIDTH_NORMAL),
                         .slanted = number_of(font, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN,
                         .monospace = number_of(font, FC_SPACING, FC_PROPORTIONAL) != FC_PROPORTIONAL});
    }
    return faces;
}

const InstalledFace& nearest(const std::vector<InstalledFace>& faces, int weight, bool slanted) {
    return *std::ranges::min_element(faces, {}, [&](const InstalledFace& face) {
        return std::tuple(std::abs(face.width - FC_WIDTH_NORMAL), face.slanted != slanted,
                          std::abs(face.weight - weight));
    });
}

std::optional<FontFace> styled(const std::vector<InstalledFace>& faces, bool bold, bool slanted) {
    const InstalledFace& face = nearest(faces, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR, slanted);
    if (face.slanted != slanted || (face.weight >= FC_WEIGHT_DEMIBOLD) != bold) return std::nullopt;
    return face.face;
}

}  // namespace

FontFamilyLists collect_font_families() {
    FontFamilyLists lists;
    for (const InstalledFace& face : installed_faces(std::nullopt)) {
        lists.all.push_back(face.families.front());
        if (face.monospace) lists.monospace.push_back(face.families.front());
    }
    return lists;
}

std::optional<FontFamily> look_up_font_family(std::string_view name) {
    const std::vector<InstalledFace> faces = installed_faces(name);
    if (faces.empty()) return std::nullopt;
    const InstalledFace& regular = nearest(faces, FC_WEIGHT_REGULAR, false);
    const auto spelling = std::ranges::find_if(
        regular.families, [&](const std::string& family) { return equal_ignoring_ascii_case(family, name); });
    return FontFamily{.name = spelling == regular.families.end() ? regular.families.front() : *spelling,
                      .regular = regular.face,
                      .bold = styled(faces, true, false),
                      .italic = styled(faces, false, true),
                      .bold_italic = styled(faces, true, true)};
}

std::vector<std::string> terminal_font_candidates() {
    const Pattern wanted = pattern_for("monospace");
    FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result{};
    const Pattern match(FcFontMatch(nullptr, wanted.get(), &result));
    return match ? texts_of(match.get(), FC_FAMILY) : std::vector<std::string>();
}

}  // namespace brisvane::platform

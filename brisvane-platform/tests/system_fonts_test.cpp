/*
 * Looks up real installed fonts by family name, and checks that names match whole but in any case,
 * that styles are real faces, and that the family lists are sorted and free of repeats.
 */
#include "brisvane/platform/system_fonts.hpp"

#include <algorithm>

#include <gmock/gmock.h>

#include "brisvane/base/text.hpp"
#include "brisvane/platform/file_system.hpp"

namespace brisvane::platform {
namespace {

using ::testing::Contains;
using ::testing::Not;

// The build installs the DejaVu fonts, and Wine offers the host's.
TEST(SystemFonts, FindsAFamilyInAnyCaseWithItsOwnBoldFace) {
    const auto family = find_font_family("dejavu sans MONO");
    ASSERT_TRUE(family);
    EXPECT_EQ(family->name, "DejaVu Sans Mono");
    EXPECT_EQ(display_path(family->regular.path.filename()), "DejaVuSansMono.ttf");
    EXPECT_TRUE(metadata(family->regular.path));
    ASSERT_TRUE(family->bold);
    EXPECT_EQ(display_path(family->bold->path.filename()), "DejaVuSansMono-Bold.ttf");
}

TEST(SystemFonts, TellsTheFacesOfACollectionApartAndImitatesNoStyle) {
    const auto japanese = find_font_family("Noto Sans CJK JP");
    const auto korean = find_font_family("Noto Sans CJK KR");
    ASSERT_TRUE(japanese && korean);
    // Both families live in one collection file, so the path alone cannot tell them apart and the
    // index has to.
    EXPECT_EQ(japanese->regular.path, korean->regular.path);
    EXPECT_NE(japanese->regular.index, korean->regular.index);
    // The family has no italic face; the field stays empty rather than pointing to an upright one.
    EXPECT_FALSE(japanese->italic);
    EXPECT_FALSE(japanese->bold_italic);
}

TEST(SystemFonts, SubstitutesNothingForAnUnknownName) {
    using namespace std::string_view_literals;
    // The literal keeps its NUL, and a lookup that stopped there would find `DejaVu Sans`.
    for (const auto name : {"No Such Family"sv, ""sv, "DejaVu Sans\0 more"sv})
        EXPECT_FALSE(find_font_family(name)) << name;
}

TEST(SystemFonts, ListsEachFamilyOnceInOrderAndKnowsTheMonospaceOnes) {
    const auto [all, monospace] = list_font_families();
    EXPECT_EQ(std::ranges::count(all, "DejaVu Sans"), 1);
    // The order ignores ASCII case, so a plain comparison of the names could disagree with it.
    EXPECT_TRUE(std::ranges::is_sorted(all, {}, to_ascii_lower));
    EXPECT_THAT(monospace, Contains("DejaVu Sans Mono"));
    EXPECT_THAT(monospace, Not(Contains("DejaVu Sans")));
    if (const auto terminal = default_terminal_font()) EXPECT_THAT(monospace, Contains(terminal->name));
}

}  // namespace
}  // namespace brisvane::platform

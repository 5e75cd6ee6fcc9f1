/*
 * Checks drawing down to single pixels, and the text measuring beneath it. The painter and grid
 * font tests draw through a Driver and read back pixels or a whole capture, or ask the glyph
 * source for its boxes. The typesetter tests need no window: they measure a ruler text to get a
 * width and then lay out another text within it. Expected widths thus follow from the font in use
 * and are not written as numbers.
 */
#include <vector>

#include "brisvane/base/utf8.hpp"
#include "screen_test.hpp"
#include "text/grid_glyphs.hpp"
#include "text/typesetter.hpp"

namespace brisvane::ui {
namespace {

constexpr Color WHITE = Color::hex(0xFFFFFF);
constexpr Color RED = Color::hex(0xFF0000);
constexpr Color BLUE = Color::hex(0x0000FF);

TEST(Painter, BlendsEachPixelOnceAndClips) {
    Driver driver(
        [&](Ui& ui) {
            ui.painter().fill({0, 0, 100, 100}, Color{});
            // Half of white over black gives 0x80 in each channel. A pixel covered twice by pieces
            // of the rounded shape would come out brighter, at about 0xC0.
            ui.painter().clipped({0, 0, 80, 100}).fill({10, 10, 90, 90}, WHITE.faded(0.5), 10);
        },
        {100, 100});
    for (float along = 15; along < 80; along += 1)
        ASSERT_EQ(driver.pixel({along, along}), Color::hex(0x808080));
    // This pixel lies in the corner that the radius cuts off, and the next one is the first beyond
    // the clip at 80.
    EXPECT_EQ(driver.pixel({10, 10}), Color{});
    EXPECT_EQ(driver.pixel({80, 50}), Color{});
}

TEST(Painter, StretchesAndTilesTextures) {
    // Two pixels side by side, red and then blue, with four bytes each.
    const Texture texture({2, 1}, Bytes{255, 0, 0, 255, 0, 0, 255, 255});
    Driver driver(
        [&](Ui& ui) {
            ui.painter().image({0, 0, 100, 10}, texture);
            // The last rectangle counts in repeats of the texture: 50 across 100 pixels, so each
            // repeat covers two. The centre of pixel 40 falls at -0.5 + 40.5 / 2 = 19.75, in the
            // blue half, and that of pixel 41 at 20.25, in the red half of the next repeat.
            ui.painter().image({0, 10, 100, 20}, texture, {-0.5, 0, 49.5, 10});
        },
        {100, 20});
    EXPECT_EQ(driver.pixel({5, 5}), RED);
    EXPECT_EQ(driver.pixel({95, 5}), BLUE);
    EXPECT_EQ(driver.pixel({40, 15}), BLUE);
    EXPECT_EQ(driver.pixel({41, 15}), RED);
}

TEST(GridFont, JoinsBoxLinesAtEveryScale) {
    const GridFont font;
    Driver driver(
        [&](Ui& ui) {
            const Size cell = font.cell_size(ui.scale());
            float x = 0;
            for (const char32_t character : Characters("─┬┼┴─")) {
                // The exchange hands over the old position and moves x on by one cell.
                ui.painter().glyph(font, {std::exchange(x, x + cell.width), 0}, character, WHITE);
            }
        },
        {60, 20});
    for (const float scale : {1.0F, 1.5F, 2.0F}) {
        driver.set_scale(scale);
        const PixelSize cell = font.cell_pixels(scale);
        const Picture picture = driver.window().capture();
        // For a cell 17 pixels high this is row 8, and for 18 it is row 8 too, the upper of the
        // two in the middle.
        const int middle = (cell.height - 1) / 2;
        for (int x = 0; x < 5 * cell.width; ++x)
            ASSERT_EQ(picture.rgba.at((middle * picture.size.width + x) * 4), 255) << scale;
    }
}

TEST(GridFont, KeepsInkAboveTheRowBelow) {
    // Underscores, bars and braces reach the font's lowest line, which rounding can push into the next row.
    std::u32string narrow;
    // The visible characters of ASCII, and below them those of Latin-1, which include accented
    // capitals and letters with descenders.
    for (char32_t character = 0x21; character < 0x7F; ++character) narrow += character;
    for (char32_t character = 0xA1; character <= 0xFF; ++character) narrow += character;
    const std::u32string wide = U"日本語あいうアイウ「」。、ー＿｜ガパ";
    // Many sizes and scales are tried because the rounding differs with each: 13 at 1.5 is 19.5,
    // for example.
    for (const float size : {10.0F, 13.0F, 14.0F, 15.0F, 16.0F, 21.0F}) {
        detail::GridGlyphs glyphs({.size = size});
        for (const float scale : {1.0F, 1.5F, 2.0F}) {
            const auto bottom = static_cast<float>(glyphs.cell(scale).height);
            for (const auto& [characters, is_wide] : {std::pair{narrow, false}, std::pair{wide, true}}) {
                for (const char32_t character : characters) {
                    for (const bool bold : {false, true}) {
                        // The box is compared with the height of the cell at the same scale; ink
                        // below that would be drawn over the next row.
                        const Rect box = glyphs.glyph(character, {.bold = bold, .wide = is_wide}, scale).box;
                        EXPECT_LE(box.bottom, bottom) << size << " at " << scale << ": U+" << std::hex
                                                      << static_cast<std::uint32_t>(character);
                    }
                }
            }
        }
    }
}

TEST(GridFont, SurvivesMissingFiles) {
    const GridFont font({.primary = FontFile{"no such font"}, .fallbacks = {FontFile{"nor this"}}});
    const Driver driver([&](Ui& ui) {
        // A Latin letter, a wide character and a private-use one that fonts hardly ever contain,
        // so the lookup has to come to an end without a glyph as well.
        for (const char32_t character : Characters("a日\U0010FFFD")) {
            ui.painter().glyph(font, {}, character, WHITE);
            ui.painter().glyph(font, {}, character, WHITE, {.bold = true, .italic = true});
        }
    });
    // With no file to be had, the cell must still get a usable size, the same as that of the
    // default font.
    EXPECT_EQ(font.cell_pixels(1), GridFont().cell_pixels(1));
}

// Each case gives a text, a ruler whose width is the room, and the lines expected. A space that
// still fits stays at the end of its line, as in "a |abcd", and one that would stick out is
// dropped between the lines, as after "one two".
TEST(Typesetter, BreaksLinesWhereAReaderWould) {
    detail::Typesetter typesetter;
    const struct {
        std::string_view text;
        /// Exactly as wide as a line.
        std::string_view ruler;
        // Each line is followed by a bar, so an empty text shows as one empty line and a final
        // line break as an empty line after it.
        std::string_view lines;
    } cases[]{
        {"", "abc", "|"},
        {"one two three", "one two", "one two|three|"},
        {"a abcdefg", "abcd", "a |abcd|efg|"},
        {"a\n\nb\n", "abc", "a||b||"},
        {"ab", "", "a|b|"},
        {"あいう。えお", "あいう", "あい|う。|えお|"},
        {"あい「うえ」", "あいうえ", "あい|「うえ」|"},
        // Neither a word nor its ending is cut, where the phrase fits.
        {"ファイルを開けます。", "ファイルを開", "ファイルを|開けます。|"},
        {"鍵が適用されます。", "鍵が適用されま", "鍵が|適用されます。|"},
        {"項目をプロファイルに", "項目をプロファ", "項目を|プロファイルに|"},
        {"あ。ご覧です", "あ。ご覧で", "あ。|ご覧です|"},
        // A phrase longer than the line is broken between characters, as before.
        {"ab あいうえおかきく。", "ab あい", "ab |あいう|えおか|きく。|"},
        // A path longer than the line after a slash, where it can be.
        {"at /home/me/.ssh/id_rsa or", "/home/me/.ss", "at |/home/me/|.ssh/id_rsa |or|"},
        {"/abcdefgh", "/abc", "/abc|defg|h|"},
        {"C:\\Users\\me", "C:\\Users", "C:\\|Users\\me|"},
    };
    for (const auto& [text, ruler, expected] : cases) {
        std::string lines;
        // An empty ruler gives a width of zero. Each line still takes at least one character, or
        // breaking would never get to the end of the text.
        const float width = typesetter.fit(ruler, MONOSPACE_STYLE, UNLIMITED).width;
        typesetter.break_lines(text, MONOSPACE_STYLE, width, [&](const detail::TextLine& line) {
            lines.append(line.of(text)).append("|");
            return true;
        });
        EXPECT_EQ(lines, expected);
    }
}

// Sums of advances differ by rounding, so a text fits a room a hair narrower than it: then it takes no more
// than the room, or whatever is sized by its width, rounded up, would stick out of it.
TEST(Typesetter, ALineThatFitsByAHairIsNoWiderThanItsRoom) {
    detail::Typesetter typesetter;
    const std::string_view text = "one two three";
    // Narrower by far less than a character, as a rounding error would be, so the whole text must
    // still fit.
    const float room = typesetter.fit(text, MONOSPACE_STYLE, UNLIMITED).width - 0.005F;
    const detail::TextLine fitted = typesetter.fit(text, MONOSPACE_STYLE, room);
    EXPECT_EQ(fitted.end, text.size());
    EXPECT_LE(fitted.width, room);
    std::vector<detail::TextLine> lines;
    // Breaking has to agree with fitting: a second line here would mean that the two judge the
    // same width differently.
    typesetter.break_lines(text, MONOSPACE_STYLE, room, [&](const detail::TextLine& line) {
        lines.push_back(line);
        return true;
    });
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_LE(lines[0].width, room);
}

// Keeps the tail of a text, as is useful for a path whose file name matters most. The cut falls
// between whole characters, also where they take several bytes, and a text shorter than the room
// comes back whole.
TEST(Typesetter, FitsTheEndOfALineAsItsBeginning) {
    detail::Typesetter typesetter;
    const struct {
        std::string_view text;
        std::string_view ruler;
        std::string_view end;
    } cases[]{
        {"C:/Users/me/Pictures/beach.png", "beach.png", "beach.png"},
        {"/home/me/写真/海辺の朝.png", "辺の朝.png", "辺の朝.png"},
        {"short", "a longer ruler", "short"},
        {"abc", "", ""},
    };
    for (const auto& [text, ruler, end] : cases) {
        const float width = typesetter.fit(ruler, MONOSPACE_STYLE, UNLIMITED).width;
        const detail::TextLine fitted = typesetter.fit_end(text, MONOSPACE_STYLE, width);
        EXPECT_EQ(fitted.of(text), end);
        // The end stays fixed at the end of the text, even when nothing fits and the line is
        // empty.
        EXPECT_EQ(fitted.end, text.size());
        EXPECT_LE(fitted.width, width);
    }
}

}  // namespace
}  // namespace brisvane::ui

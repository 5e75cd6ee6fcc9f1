/*
 * Drives a terminal view in a test window and checks what it sends, selects, scrolls and paints.
 * Escape sequences go into the shared terminal, while keys and pointer moves go through the
 * driver. The events a frame returns are gathered as text in a log or, for a resize, applied to
 * the terminal. Steps within a test build on each other, since selection, scroll position and
 * clipboard carry over and reading the log empties it. The last tests need no window and cover the
 * texture cache, font lookup and picture placement.
 */
#include "session/terminal_view.hpp"

#include <cmath>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "brisvane/base/match.hpp"
#include "brisvane/config/app_config.hpp"
#include "brisvane/ui/layout.hpp"
#include "brisvane/ui/testing/driver.hpp"

namespace brisvane::app {
namespace {

using ui::Key;
using ui::PointerButton;

// Captured pixels are compared with these exactly, so a blended edge matches none of them.
constexpr ui::Color BLACK = ui::Color::hex(0x000000);
constexpr ui::Color WHITE = ui::Color::hex(0xFFFFFF);
constexpr ui::Color RED = ui::Color::hex(0xFF0000);

/// A view that fills a window, with a terminal that follows its size as a session's would.
class TerminalViewTest : public ::testing::Test {
protected:
    void frame(ui::Ui& ui) {
        ui::enabled_if(ui, enabled, [&] {
            for (const TerminalViewEvent& event : view.show(ui, shared, fonts, backdrop)) {
                match(
                    event, [&](const session::command::Input& input) { log += chars_of(input.bytes); },
                    [&](const session::command::Paste& paste) { log += "<" + paste.text + ">"; },
                    [&](const session::command::Resize& size) {
                        // The view only reports the new size. Applying it here is what makes the
                        // terminal's viewport follow the window.
                        shared.lock()->resize_terminal(size.size, size.cell);
                        ++resizes;
                    });
            }
        });
    }

    // Settling afterwards lets the view take in the new terminal contents before a test sends
    // input or looks at pixels.
    void output(std::string_view text) {
        shared.lock()->filter_output_bytes(bytes_of(text));
        driver.settle();
    }
    // Empties the log, so a check sees only what was sent since the one before. A last check for
    // "" therefore covers all the steps since then.
    std::string sent() { return std::exchange(log, {}); }
    std::string selected() { return shared.lock()->selected_text().value_or("nothing"); }
    term::Viewport viewport() { return shared.lock()->viewport(); }
    CellMetrics cell() { return measure_cell(fonts, driver.window().scale()); }
    // The column may fall anywhere within a cell, which matters for selecting by half cells: 0.7
    // is 70% across the first one. The row is a cell's index, and the point lies at half its
    // height.
    ui::Point at(float column, float row) {
        return {column * cell().width(), (row + 0.5F) * cell().height()};
    }

    /// The pixels of one line of a cell, counted from the cell's bottom: '#' for `color`, '.' for others.
    std::string pixel_line(int row, int from_bottom, int cells, ui::Color color) {
        const ui::Picture picture = driver.window().capture();
        // With cells 16 pixels high, row 1 and `from_bottom` 0 give y = 2 * 16 - 1 = 31, the last
        // line of the second row.
        const int y = (row + 1) * cell().pixels.height - 1 - from_bottom;
        std::string line;
        for (int x = 0; x < cells * cell().pixels.width; ++x) {
            const std::uint8_t* pixel =
                &picture.rgba[4 * static_cast<std::size_t>(y * picture.size.width + x)];
            line += ui::Color{pixel[0], pixel[1], pixel[2]} == color ? '#' : '.';
        }
        return line;
    }

    session::SessionShared shared{term::Terminal({})};
    TerminalFonts fonts;
    TerminalBackdrop backdrop;
    TerminalView view;
    bool enabled = true;
    std::string log;
    int resizes = 0;
    // Declared last because its callback uses the members above, which must exist before the first
    // frame and outlive the driver.
    ui::testing::Driver driver{[this](ui::Ui& ui) { frame(ui); }, {600, 400}};
};

TEST_F(TerminalViewTest, ReportsItsSizeOnlyWhenItChanges) {
    driver.resize(terminal_view_size(cell(), {40, 10}));
    EXPECT_EQ(viewport().size, (term::GridSize{40, 10}));
    // One report is for the 600 x 400 window the driver starts with, the other for the 40 x 10
    // grid.
    EXPECT_EQ(resizes, 2);
    driver.set_scale(2);
    EXPECT_GT(resizes, 2);

    // A busy machine may miss the label, so it gets as many chances as it needs.
    EXPECT_TRUE(driver.wait_until([&] {
        // Going to another size and back makes a real change on each attempt, without which the
        // label would have no reason to appear again.
        driver.resize({600, 400});
        driver.resize(terminal_view_size(cell(), {40, 10}));
        return driver.shows("40 x 10");
    }));
    driver.wait_until_gone("40 x 10");

    // A rectangle too small for a single cell still gives the smallest grid, not zero columns or
    // rows.
    EXPECT_EQ(cells_that_fit({0, 0, 5, 5}, cell()), term::SMALLEST_GRID);
    // At fractional scales a rounding error adds up over 133 columns, so the size computed for a
    // grid must be shown to hold exactly that grid again.
    for (const float scale : {1.0F, 1.25F, 1.5F, 1.75F}) {
        const CellMetrics scaled = measure_cell(fonts, scale);
        EXPECT_EQ(cells_that_fit(ui::Rect::at({}, terminal_view_size(scaled, {133, 47})), scaled),
                  (term::GridSize{133, 47}));
    }
}

TEST_F(TerminalViewTest, EachKeyIsSentOnceAndShortcutsAreNot) {
    driver.desktop().set_clipboard("text");
    // Text wins over the key's own character, as "@" on Q shows, and a character without key or
    // text sends nothing. In the escape sequences the modifier number is 1 plus Shift 1 plus Ctrl
    // 4, so Ctrl gives 5 and Ctrl+Shift 6. The shortcuts for copying and scrolling leave the log
    // empty, and those for pasting give the clipboard's text in angle brackets.
    const std::pair<ui::KeyEvent, std::string_view> cases[]{
        {{.key = Key::A, .text = "a", .character = 'a'}, "a"},
        {{.key = Key::Q, .text = "@", .character = 'q'}, "@"},
        {{.character = '^'}, ""},
        {{.key = Key::A, .pressed = false, .character = 'a'}, ""},
        {{.key = Key::C, .modifiers = ui::CTRL, .character = 'c'}, "\x03"},
        {{.key = Key::X, .modifiers = ui::ALT, .character = 'x'}, "\x1Bx"},
        {{.key = Key::Tab}, "\t"},
        {{.key = Key::Escape}, "\x1B"},
        {{.key = Key::Up, .modifiers = ui::CTRL}, "\x1B[1;5A"},
        {{.key = Key::F5}, "\x1B[15~"},
        {{.key = Key::Insert, .modifiers = ui::CTRL_SHIFT}, "\x1B[2;6~"},
        {{.key = Key::Insert, .modifiers = ui::SHIFT}, "<text>"},
        {{.key = Key::C, .modifiers = ui::CTRL_SHIFT, .character = 'C'}, ""},
        {{.key = Key::V, .modifiers = ui::CTRL_SHIFT, .character = 'V'}, "<text>"},
        {{.key = Key::PageUp, .modifiers = ui::SHIFT}, ""},
    };
    for (const auto& [key, bytes] : cases) {
        driver.send(key);
        EXPECT_EQ(sent(), bytes) << "key " << static_cast<int>(key.key);
    }
}

TEST_F(TerminalViewTest, ACompositionShowsAtTheCursorAndHasTheKeysUntilItEnds) {
    // Turns on focus reports, shows the cursor and moves it to the second row, so that the
    // composition is looked for at the cursor and not at the top.
    output("\x1B[?1004h\x1B[?25h\r\n");
    driver.send(ui::CompositionEvent{"にほ"});
    // Two characters of two cells each make the bottom line white for four cells, and the fifth
    // cell breaks it.
    EXPECT_EQ(pixel_line(1, 0, 5, WHITE).find('.'), 4U * cell().pixels.width);
    // Enter belongs to the composition here, so no carriage return may turn up in front of the
    // committed text.
    driver.press(Key::Enter);
    driver.send(ui::TextEvent{"日本"});
    driver.type("a");
    EXPECT_EQ(sent(), "日本a");

    driver.send(ui::CompositionEvent{"ご"});
    // Losing the focus drops the unfinished composition: "ご" is never sent and "b" arrives as a
    // plain key after the two focus reports.
    driver.send(ui::FocusEvent{false});
    driver.send(ui::FocusEvent{true});
    driver.type("b");
    EXPECT_EQ(sent(), "\x1B[O\x1B[Ib");
}

TEST_F(TerminalViewTest, SelectsByHalfCellsWordsLinesAndBlocks) {
    output("one two three\r\nfour five six");
    // An end of the drag takes in a cell only if it covers the half at that side. From 0.7 the "o"
    // is left out, and up to 5.2 the "w" is too, which leaves columns 1 to 4.
    driver.drag(at(0.7F, 0), at(5.2F, 0));
    EXPECT_EQ(selected(), "ne t");
    driver.drag(at(1.2F, 0), at(2.7F, 1), ui::ALT);
    driver.press(Key::Insert, ui::CTRL);
    EXPECT_EQ(driver.desktop().clipboard(), "ne\nou");

    driver.move_pointer(at(5.5F, 1));
    int clicks = 0;
    // Two clicks take the word and three the line, while the fourth counts as a first click again
    // and clears the selection. Only the start is compared, with "nothing" standing for no
    // selection.
    for (const std::string_view text : {"nothing", "five", "four five six", "nothing"}) {
        driver.press_button(PointerButton::Primary, ui::PLAIN, ++clicks);
        driver.release_button();
        EXPECT_TRUE(selected().starts_with(text)) << selected();
    }
    // Copying with nothing selected must leave the clipboard alone, so the secondary click still
    // pastes the earlier block.
    driver.press(Key::Insert, ui::CTRL);
    driver.click_at(at(1, 1), PointerButton::Secondary);
    EXPECT_EQ(sent(), "<ne\nou>");
}

TEST_F(TerminalViewTest, TheApplicationGetsTheMouseUnlessShiftIsHeld) {
    // Mode 1002 reports motion while a button is held, and 1006 writes the reports as decimal
    // numbers.
    output("one two\x1B[?1002h\x1B[?1006h");
    driver.move_pointer(at(1.2F, 2));
    driver.press_button();
    driver.move_pointer(at(1.8F, 2));
    driver.move_pointer(at(3.5F, 2));
    driver.release_button();
    driver.wheel(1);
    // Reports count cells from 1, so column 1.2 of row 2 becomes 2;3. The move to 1.8 stays in the
    // same cell and sends nothing. Motion adds 32 to the button number, and the wheel is button
    // 64.
    EXPECT_EQ(sent(), "\x1B[<0;2;3M\x1B[<32;4;3M\x1B[<0;4;3m\x1B[<64;4;3M");

    driver.drag(at(0.2F, 0), at(2.8F, 0), ui::SHIFT);
    EXPECT_EQ(selected(), "one");
    // Neither a click at the window's right edge nor any input to a disabled view may reach the
    // application.
    driver.click_at({595, 100});
    enabled = false;
    driver.settle();
    driver.click_at(at(1, 1));
    driver.type("a");
    EXPECT_EQ(sent(), "");
}

TEST_F(TerminalViewTest, ScrollsByWheelKeysAndBarAndReturnsOnTyping) {
    for (int line = 0; line < 200; ++line) output(fmt::format("line{}\r\n", line));
    driver.move_pointer(at(1, 1));
    driver.wheel(1);
    EXPECT_EQ(viewport().display_offset, 3);
    // A full step is three lines, so a quarter is 0.75. The first quarter moves nothing but is
    // kept, and the second makes 1.5, which scrolls one line from 3 to 4.
    driver.wheel(0.25F);
    driver.wheel(0.25F);
    EXPECT_EQ(viewport().display_offset, 4);
    driver.press(Key::PageUp, ui::SHIFT);
    EXPECT_EQ(viewport().display_offset, 4 + viewport().size.rows);

    // The drag goes on above the window and far to the left of the bar, yet it ends at the oldest
    // line, so row 1 then shows "line1".
    driver.drag(ui::Point{594, 200}, ui::Point{300, -50});
    driver.drag(at(0.2F, 1), at(4.8F, 1));
    EXPECT_EQ(selected(), "line1");
    driver.type("a");
    EXPECT_EQ(viewport().display_offset, 0);
    select_all_text(shared);
    EXPECT_TRUE(selected().starts_with("line0\n") && selected().contains("line199"));
}

TEST_F(TerminalViewTest, LinesAndBlocksAreSharpAndJoinAtEveryScale) {
    // Rows 0 to 2 have a straight, a dotted and a dashed red underline, row 3 is hidden text that
    // still has the dashed one set, and row 4 is full blocks.
    output("\x1B[58:2::255:0:0m\x1B[4:1m   \r\n\x1B[4:4m   \r\n\x1B[4:5m   \r\n\x1B[8m   \x1B[0m\r\n███");
    for (const float scale : {1.0F, 1.5F, 2.0F}) {
        driver.set_scale(scale);
        const std::size_t width = 3U * cell().pixels.width;
        // Lines are a sixteenth of the cell's height thick, in whole pixels: a height of 24 gives
        // 1.5, rounded to 2.
        const auto unit = static_cast<std::size_t>(std::lround(cell().pixels.height / 16.0));
        // The pattern is counted from the row's start and not from each cell's, so dashes that
        // fail to join between cells show up. With a unit of 1, `dashes(3, 5)` is "###..###..",
        // and `dashes(1, 1)` is an unbroken line.
        const auto dashes = [&](std::size_t length, std::size_t period) {
            std::string line;
            for (std::size_t x = 0; x < width; ++x) line += x % (period * unit) < length * unit ? '#' : '.';
            return line;
        };
        EXPECT_EQ(pixel_line(0, 1, 3, RED), dashes(1, 1)) << scale;
        EXPECT_EQ(pixel_line(0, 0, 3, BLACK), dashes(1, 1)) << scale;
        EXPECT_EQ(pixel_line(1, 1, 3, RED), dashes(1, 2)) << scale;
        EXPECT_EQ(pixel_line(2, 1, 3, RED), dashes(3, 5)) << scale;
        EXPECT_EQ(pixel_line(3, 1, 3, BLACK), dashes(1, 1)) << "hidden text has no line";
        EXPECT_EQ(pixel_line(4, 0, 3, WHITE), dashes(1, 1)) << scale;
    }
}

TEST_F(TerminalViewTest, TheBackgroundPictureShowsOnlyBehindTheDefaultColour) {
    backdrop.image = {ui::Texture({1, 1}, Bytes{255, 0, 0, 255})};
    // The inverse space has white as its background, while the plain one keeps the default and
    // lets the picture through.
    output("\x1B[7m \x1B[0m ");
    EXPECT_EQ(driver.pixel(at(0.5F, 0)), WHITE);
    EXPECT_EQ(driver.pixel(at(1.5F, 0)), RED);
    backdrop.window_opacity = 0.5F;
    driver.settle();
    EXPECT_EQ(driver.pixel(at(0.5F, 0)), WHITE);
    EXPECT_NEAR(driver.pixel(at(1.5F, 0)).red, 135, 10);
}

TEST_F(TerminalViewTest, AnInlinePictureCoversItsCells) {
    output(
        "ab\x1B]1337;File=inline=1;width=2;height=1;preserveAspectRatio=0:"
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC\a");
    // The terminal only queues the picture it was sent. The test takes the request, decodes it and
    // stores the result, and until then there is nothing to paint.
    const term::ImageRequest request = shared.lock()->take_image_requests().at(0);
    shared.lock()->store_inline_image(term::decode_inline_image(request));
    driver.settle();
    const std::size_t width = cell().pixels.width;
    // "ab" takes the first two cells, the picture the next two, and the fifth stays empty.
    EXPECT_EQ(pixel_line(0, 2, 5, RED),
              std::string(2 * width, '.') + std::string(2 * width, '#') + std::string(width, '.'));
}

TEST_F(TerminalViewTest, TheCursorHasItsShapeOnlyWithTheFocus) {
    const std::size_t width = cell().pixels.width;
    EXPECT_EQ(pixel_line(0, 5, 1, WHITE), std::string(width, '#'));
    output("\x1B[4 q");
    EXPECT_EQ(pixel_line(0, 5, 1, WHITE), std::string(width, '.'));
    EXPECT_EQ(pixel_line(0, 0, 1, WHITE), std::string(width, '#'));
    output("\x1B[6 q");
    EXPECT_EQ(pixel_line(0, 5, 1, WHITE), '#' + std::string(width - 1, '.'));
    // Without the focus the bar gives way to an outline of the whole cell, so both the left and
    // the right edge are white.
    driver.send(ui::FocusEvent{false});
    EXPECT_EQ(pixel_line(0, 5, 1, WHITE), '#' + std::string(width - 2, '.') + '#');
}

TEST(InlineTextureCache, LetsGoOfAPictureThatStaysOutOfView) {
    const auto image = std::make_shared<const term::InlineImage>(term::InlineImage{{}, 1, 1, Bytes(4)});
    InlineTextureCache cache;
    cache.texture(image);
    // The texture outlasts 120 finished paints without being asked for, and the next one drops it.
    // A use count of 1 means that only the test still holds the picture.
    for (int paint = 0; paint < 120; ++paint) cache.end_paint();
    EXPECT_GT(image.use_count(), 1);
    cache.end_paint();
    EXPECT_EQ(image.use_count(), 1);
}

TEST(TerminalFonts, ReportMissingFamiliesAndUseEachOnce) {
    const TerminalFonts usual = resolve_terminal_fonts({.family = "  "});
    EXPECT_TRUE(usual.missing.empty());

    // The name is trimmed before the lookup, the empty fallback is skipped without being reported,
    // and a size that is not a number gives the same cell as the usual settings.
    config::FontConfig settings{.family = " No Such Font ", .size = NAN, .fallback = usual.families};
    settings.fallback.insert(settings.fallback.end(), {"", "Nor This"});
    const TerminalFonts fonts = resolve_terminal_fonts(settings);
    EXPECT_EQ(fonts.missing, (std::vector<std::string>{"No Such Font", "Nor This"}));
    EXPECT_EQ(fonts.families, usual.families);
    EXPECT_EQ(measure_cell(fonts, 1).pixels, measure_cell(usual, 1).pixels);
}

TEST(BackgroundPlacement, FollowsEachLayout) {
    using enum config::ImageLayout;
    constexpr ui::Rect TARGET{10, 20, 410, 420};
    // The target is 400 x 400. To fill it, a 200 x 100 picture grows to 800 x 400, of which the
    // middle half shows, from 0.25 to 0.75. Tiles of 100 x 50 repeat 4 and 8 times. The first
    // custom picture is 200 wide with its centre on the left edge, so its right half remains,
    // while a centre at -1 puts it wholly outside. An empty or NaN size gives no placement.
    const std::tuple<BackgroundPlacement, ui::Size, std::optional<PlacedImage>> cases[]{
        {{Fill}, {200, 100}, PlacedImage{TARGET, {0.25F, 0, 0.75F, 1}}},
        {{Fit}, {200, 100}, PlacedImage{{10, 120, 410, 320}}},
        {{Tile}, {100, 50}, PlacedImage{TARGET, {0, 0, 4, 8}}},
        {{Center}, {800, 100}, PlacedImage{{10, 170, 410, 270}, {0.25F, 0, 0.75F, 1}}},
        {{Custom, {0, 0.5F}, 0.5F}, {100, 100}, PlacedImage{{10, 120, 110, 320}, {0.5F, 0, 1, 1}}},
        {{Custom, {-1, 0.5F}, 0.5F}, {100, 100}, std::nullopt},
        {{Fill}, {0, 100}, std::nullopt},
        {{Tile}, {NAN, 100}, std::nullopt},
    };
    for (const auto& [placement, image, placed] : cases)
        EXPECT_EQ(background_image_placement(placement, image, TARGET), placed);
}

}  // namespace
}  // namespace brisvane::app

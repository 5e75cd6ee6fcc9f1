/*
 * Checks where widgets end up by comparing their recorded rectangles. A Driver draws the layout at
 * a known window size, and the tests look widgets up by label, resize or scroll, and compare
 * edges. Expectations are mostly relations between rectangles, or sums of measured widths, so they
 * don't depend on the exact size of the font. The window is 900 by 600 where a test gives no size
 * of its own.
 */
#include "screen_test.hpp"

namespace brisvane::ui {
namespace {

TEST(Layout, AlignsFormsAndRightEndsAlikeAtEveryScale) {
    std::string text;
    Driver driver([&](Ui& ui) {
        form(ui, [&] {
            form_row(ui, "Host", [&] { text_field(ui, text); });
            form_row(ui, "A longer label", [&] { text_field(ui, text); });
        });
        split_row(ui, [&] { text_field(ui, text, {.label = "Path"}); }, [&] { button(ui, "Go"); });
    });
    const Rect host = driver.get("Host").rect;
    EXPECT_EQ(host.left, driver.get("A longer label").rect.left);
    // A row's text names both its label and its field, so the label has to be asked for by its
    // role.
    EXPECT_GT(host.left, driver.get({"A longer label", Role::Label}).rect.right);
    EXPECT_EQ(driver.get("Go").rect.right, 900);
    EXPECT_EQ(driver.get("Path").rect.right + theme::GAP, driver.get("Go").rect.left);

    // Rectangles are in units that don't change with the scale, while captures are in pixels: 900
    // by 600 at 1.5 gives 1350 by 900, and the field's rectangle stays equal.
    driver.set_scale(1.5);
    EXPECT_EQ(driver.window().capture().size, (PixelSize{1350, 900}));
    EXPECT_EQ(driver.get("Host").rect, host);
}

TEST(Layout, PutsTheEndOfASplitRowBelowAStartThatWouldBreakAWordBesideIt) {
    Driver driver(
        [&](Ui& ui) {
            split_row(
                ui, [&] { label(ui, "None"); },
                [&] {
                    button(ui, "Remove");
                    button(ui, "Choose...");
                });
            // Japanese breaks between its characters, beside what follows.
            split_row(ui, [&] { label(ui, "背景の画像はまだ選ばれていません"); }, [&] { button(ui, "Go"); });
        },
        {600, 300});
    const Rect word = driver.get("None").rect;
    // Only the left and right edges matter here; the rectangle serves to measure the width that
    // both buttons take together.
    const Rect buttons{driver.get("Remove").rect.left, 0, driver.get("Choose...").rect.right, 0};
    EXPECT_LT(word.top, driver.get("Choose...").rect.bottom) << "side by side while there is room";

    // Two units less than the buttons, the gap and the word need side by side, so the word would
    // have to break.
    driver.resize({buttons.width() + theme::GAP + word.width() - 2, 300});
    const Rect stacked = driver.get("None").rect;
    EXPECT_EQ(stacked.width(), word.width()) << "whole";
    EXPECT_GE(driver.get("Remove").rect.top, stacked.bottom);
    EXPECT_EQ(driver.get("Choose...").rect.right, buttons.width() + theme::GAP + word.width() - 2);
    const Rect japanese = driver.get("背景の画像はまだ選ばれていません").rect;
    // The same window leaves this row side by side, because its text can wrap between characters
    // and needs no whole word's width.
    EXPECT_LT(japanese.top, driver.get("Go").rect.bottom);
    EXPECT_GT(japanese.height(), line_height(BODY_STYLE)) << "wrapped beside the button";
}

TEST(Layout, PutsTheFieldsOfAFormRowBelowItsLabelWhereTheirColumnWouldBreakAWord) {
    std::string text;
    Driver driver(
        [&](Ui& ui) {
            form(ui, [&] {
                form_row(ui, "File", [&] {
                    split_row(ui, [&] { label(ui, "None"); }, [&] { button(ui, "Choose..."); });
                });
                form_row(ui, "Hostname", [&] { text_field(ui, text); });
            });
        },
        {600, 300});
    const Rect label = driver.get({"File", Role::Label}).rect;
    EXPECT_GT(driver.get("None").rect.left, label.right) << "beside it while there is room";

    // Too narrow for the word in the fields' column, but not in the form's.
    driver.resize({driver.get("Choose...").rect.width() + 10, 300});
    const Rect word = driver.get("None").rect;
    EXPECT_EQ(word.left, driver.get({"File", Role::Label}).rect.left);
    EXPECT_GE(word.top, driver.get({"File", Role::Label}).rect.bottom);
    // The split row inside the fields' column has to stack as well, since the window is only 10
    // units wider than its button.
    EXPECT_GE(driver.get("Choose...").rect.top, word.bottom);
    // The label column is narrower than a word of this label.
    EXPECT_EQ(driver.get({"Hostname", Role::Label}).rect.width(), driver.desktop().measure("Hostname").width);
    EXPECT_GE(driver.get("Hostname").rect.top, driver.get({"Hostname", Role::Label}).rect.bottom);
}

TEST(Layout, KeepsHostileTextWithinTheWindow) {
    // The texts hold what could be taken for markup or a format, then a right-to-left override, an
    // escape sequence and bytes that are not valid UTF-8, and last a single word of 5000 letters
    // that offers no place to break.
    for (const std::string& text :
         {std::string("a##b %s %n"), std::string("\u202Eevil\x1B[0m\xFF\xC3"), std::string(5000, 'W')}) {
        bool ticked = false;
        // The field edits its own copy, so the text that the other widgets show and are looked up
        // by stays as it was.
        std::string field = text;
        Driver driver([&](Ui& ui) {
            elided_label(ui, text);
            button(ui, text);
            list_row(ui, text, {.subtitle = text, .detail = text});
            row(ui, {.wrap = true}, [&] {
                for (int count = 0; count < 9; ++count) chip(ui, text, false);
            });
            combo(ui, text, {}, [] {});
            text_field(ui, field, {.auto_focus = true});
            checkbox(ui, text, ticked);
            form(ui, [&] { form_row(ui, text, [&] { label(ui, text); }); });
            table(ui, {.columns = {{text}, {}, {.width = FILL}}, .rows = 2},
                  [&](auto, auto) { label(ui, text); });
        });
        // The button must still be found under the exact text it was given, even where that is not
        // valid UTF-8.
        EXPECT_TRUE(driver.find({text, Role::Button}));
        for (const WidgetRecord& widget : driver.window().widgets()) EXPECT_LE(widget.rect.right, 900);
    }
}

TEST(Table, KeepsTheTitlesAndTheLeastWidthsOfItsFillingColumns) {
    // Too narrow for all: the fitting column gives way, and the filling ones keep what they asked for.
    Driver driver(
        [&](Ui& ui) {
            table(ui,
                  {.columns = {{.title = "Wide", .width = FILL, .least_width = 150},
                               {"Counts"},
                               {.title = "A rather long title", .width = FILL, .least_width = 10}},
                   .rows = 1},
                  [&](std::size_t, std::size_t column) {
                      label(ui, column == 1 ? "a cell of a width that the table cannot give it" : "x");
                  });
        },
        {400, 200});
    // An empty description stands for a title shown in full. The column asked for no more than 10,
    // so its title has to count towards its least width too.
    EXPECT_EQ(driver.get("A rather long title").description, "") << "the title is cut";
    const Rect wide = driver.get("Wide").rect;
    // The distance between the left edges of the first two columns is the width the first one was
    // given.
    EXPECT_GE(driver.get("Counts").rect.left - wide.left, 150);
}

TEST(VirtualRows, DrawOnlyWhatIsInView) {
    std::optional<std::size_t> reveal;
    Driver driver([&](Ui& ui) {
        scroll_area(ui, "list", [&] {
            // The request is handed over once and cleared by the exchange. If it were repeated in
            // each frame, the list would jump back to that row and could not be scrolled away from
            // it.
            virtual_rows(ui, {.count = 50'000, .reveal = std::exchange(reveal, std::nullopt)},
                         [&](std::size_t index) { list_row(ui, std::to_string(index)); });
        });
    });
    const auto in_view = [&](const char* name) {
        const auto row = driver.find(name);
        // A row that is only partly scrolled into view has a visible part smaller than its
        // rectangle and doesn't count.
        return row && row->visible == row->rect;
    };
    // Tab puts the focus on row 0, and the 39 presses of Down that follow lead to row 39, with the
    // list scrolling along.
    for (int presses = 0; presses < 40; ++presses) driver.press(presses == 0 ? Key::Tab : Key::Down);
    EXPECT_TRUE(in_view("39") && driver.get("39").focused);

    reveal = 31'234;
    driver.settle();
    EXPECT_TRUE(in_view("31234"));
    // Of the 50,000 rows, only the few that fit in the window may have been made into widgets.
    EXPECT_LT(driver.window().widgets().size(), 30U);

    // Pulls the scroll bar at the right edge past the bottom of the window, which must stop at the
    // last row.
    driver.drag({895, 100}, {895, 900});
    EXPECT_TRUE(in_view("49999"));
    // The drag left the pointer below the window, and the wheel acts on what is under the pointer,
    // so it goes back over the list first.
    driver.move_pointer({100, 100});
    driver.wheel(5);
    EXPECT_FALSE(in_view("49999"));
}

}  // namespace
}  // namespace brisvane::ui

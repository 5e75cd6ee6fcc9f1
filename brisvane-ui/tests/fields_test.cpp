/*
 * Checks the editing widgets by driving them as a user would. The edited values are local
 * variables, drawn by a callback that the Driver runs, and a test sends keys, text or pointer
 * movements and then reads the variables back. The callback captures them by reference, so they
 * are declared before the driver and a change made by the widget or by the test shows up on both
 * sides.
 */
#include "screen_test.hpp"

namespace brisvane::ui {
namespace {

TEST(TextField, EditsByCharacterAndWordAndUndoes) {
    std::string text;
    Driver driver([&](Ui& ui) { text_field(ui, text, {.label = "Name", .auto_focus = true}); });
    driver.type("one 日本 three");
    // The steps share one text, caret and undo history, so their order matters. Ctrl+Left stops
    // before "three", Left steps over the space, and Backspace then takes the whole of 本.
    // Shift+Home selects "one 日" for the cut, and the last three steps undo the word's deletion,
    // undo the paste and redo it.
    const struct {
        Key key;
        Modifiers modifiers;
        std::string_view expected;
    } steps[]{
        {Key::Left, CTRL, "one 日本 three"},
        {Key::Left, PLAIN, "one 日本 three"},
        {Key::Backspace, PLAIN, "one 日 three"},
        {Key::Home, SHIFT, "one 日 three"},
        {Key::X, CTRL, " three"},
        {Key::End, PLAIN, " three"},
        {Key::V, CTRL, " threeone 日"},
        {Key::Backspace, CTRL, " threeone "},
        {Key::Z, CTRL, " threeone 日"},
        {Key::Z, CTRL, " three"},
        {Key::Y, CTRL, " threeone 日"},
    };
    for (const auto& step : steps) {
        driver.press(step.key, step.modifiers);
        EXPECT_EQ(text, step.expected);
    }
}

TEST(TextField, AdmitsOnlyPrintableCharactersUpToItsLimit) {
    std::string text;
    Driver driver([&](Ui& ui) { text_field(ui, text, {.max_characters = 5, .auto_focus = true}); });
    driver.desktop().set_clipboard("a\x1B\r\né\n");
    driver.press(Key::V, CTRL);
    // The escape character and the final line break are dropped, while the break inside becomes
    // one space. That makes three characters, so only two of the next three fit under the limit of
    // five, which counts characters and not bytes.
    EXPECT_EQ(text, "a é");
    driver.type("あいう");
    EXPECT_EQ(text, "a éあい");

    // The owner may shorten the text under the caret.
    text = "あ";
    // The caret stood after the 10 bytes of "a éあい" and the text now has 3, so it must be brought
    // back to the end before anything is inserted.
    driver.type("x");
    EXPECT_EQ(text, "あx");
}

TEST(TextField, LeavesTheKeysToTheInputMethodWhileItComposes) {
    std::string text;
    bool submitted = false;
    Driver driver([&](Ui& ui) { submitted |= text_field(ui, text, {.auto_focus = true}).submitted; });
    driver.send(CompositionEvent{"にほん"});
    driver.press(Key::Enter);
    EXPECT_EQ(text, "");
    // Committed text ends the composition, so the next Enter belongs to the field again.
    driver.send(TextEvent{"日本"});
    EXPECT_EQ(text, "日本");
    EXPECT_FALSE(submitted);
    driver.press(Key::Enter);
    EXPECT_TRUE(submitted);
}

TEST(TextField, MovesBetweenLines) {
    std::string text;
    Driver driver([&](Ui& ui) { text_field(ui, text, {.lines = 3, .auto_focus = true, .monospace = true}); });
    driver.type("abcd\nef");
    driver.press(Key::Up);
    // The caret was in column 2, after "ef", and monospace text keeps it in column 2 of the line
    // above.
    driver.type("!");
    EXPECT_EQ(text, "ab!cd\nef");
}

TEST(SecretField, GivesNothingAway) {
    Secret secret;
    Driver driver([&](Ui& ui) { secret_field(ui, secret, {.label = "Password"}); });
    driver.desktop().set_clipboard("before");
    driver.fill("Password", "pässword");
    const Bytes shown = driver.window().capture().rgba;
    EXPECT_EQ(secret.expose(), "pässword");
    EXPECT_FALSE(driver.shows("pässword"));

    driver.press(Key::A, CTRL);
    driver.press(Key::C, CTRL);
    EXPECT_EQ(driver.desktop().clipboard(), "before");
    // Replaces the selection with as many characters of very different widths. The picture must
    // stay the same, so it may depend on the number of characters but not on their shapes or
    // bytes.
    driver.type("WWWWiiii");
    EXPECT_EQ(driver.window().capture().rgba, shown);
    driver.press(Key::Z, CTRL);
    EXPECT_EQ(secret.expose(), "WWWWiiii");
}

TEST(Label, CanBeSelectedAndCopied) {
    Driver driver([&](Ui& ui) { monospace_label(ui, "SHA256:abc"); });
    const Rect rect = driver.get("SHA256:abc").rect;
    driver.drag(rect.top_left() + Point{1, 5}, {rect.right + 50, rect.top + 5});
    driver.press(Key::C, CTRL);
    EXPECT_EQ(driver.desktop().clipboard(), "SHA256:abc");
}

TEST(NumberField, StaysInRangeHoweverItIsEdited) {
    std::uint16_t port = 22;
    Driver driver(
        [&](Ui& ui) { form_row(ui, "Port", [&] { number_field(ui, port, {.min = 10, .max = 65535}); }); });
    const Point center = driver.get("Port").rect.center();
    driver.drag(center, center + Point{40, 0});
    EXPECT_EQ(port, 32);
    // The cases build on each other: "nan" is no number and leaves the 65535 of the case before
    // it. 99999 exceeds even the 16-bit type, so it has to be limited before it is narrowed.
    for (const auto& [typed, expected] :
         {std::pair("2222", 2222), {"99999", 65535}, {"nan", 65535}, {"-5", 10}}) {
        driver.fill("Port", typed);
        EXPECT_EQ(port, expected) << typed;
    }
    driver.press(Key::Up);
    EXPECT_EQ(port, 11);
}

TEST(Slider, ReportsOneReleaseForADragOrAClick) {
    int value = 0;
    int releases = 0;
    Driver driver([&](Ui& ui) { releases += slider(ui, value, {.label = "Position"}).drag_stopped ? 1 : 0; });
    driver.click("Position");
    EXPECT_EQ(std::pair(value, releases), std::pair(50, 1));
    // The pointer ends far outside the slider, yet the value stops at its maximum and the release
    // is still counted.
    driver.drag(driver.get("Position").rect.center(), {2000, -50});
    EXPECT_EQ(std::pair(value, releases), std::pair(100, 2));
}

TEST(Focus, KeepsUpWithKeysThatArriveTogether) {
    std::string first;
    std::string skipped;
    std::string last;
    bool ticked = false;
    Driver driver([&](Ui& ui) {
        text_field(ui, first, {.auto_focus = true});
        enabled_if(ui, false, [&] { text_field(ui, skipped); });
        checkbox(ui, "Log", ticked);
        text_field(ui, last);
    });
    // Tab passes over the disabled field to the checkbox, which the space ticks, then to the last
    // field, and from there round to the first. Arriving by Tab selects what is there, so "c"
    // replaces "a" instead of following it.
    driver.type("a\t \tb\tc");
    EXPECT_EQ(std::tie(first, skipped, ticked, last), std::tuple("c", "", true, "b"));
}

}  // namespace
}  // namespace brisvane::ui

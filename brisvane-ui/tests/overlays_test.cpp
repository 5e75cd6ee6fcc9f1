/*
 * Checks what is drawn above the rest of the screen: dialogs, tooltips, menus, lists of choices
 * and things being dragged. The callbacks keep the open state themselves and redraw from it, so a
 * dialog exists for as long as its caller goes on drawing it. The tests send input and look at two
 * things: that the topmost layer reacts, and that the layers and widgets below it do not. Results
 * are gathered in counters, flags or strings that outlast a frame, so a reaction in any frame is
 * seen.
 */
#include "screen_test.hpp"

namespace brisvane::ui {
namespace {

TEST(Modal, BlocksWhatIsBehindAndClosesOneAtATime) {
    int depth = 0;
    int clicks_behind = 0;
    std::array<std::string, 3> typed;
    Driver driver([&](Ui& ui) {
        clicks_behind += button(ui, "Behind") ? 1 : 0;
        if (text_field(ui, typed[0], {.auto_focus = true}).submitted) ++depth;
        // The depth is read anew on each turn, so a dialog opened by a field in this pass is drawn
        // in the same pass. The array holds texts for two dialogs besides the screen's own, so the
        // script must not submit the field of the second one.
        for (int level = 1; level <= depth; ++level) {
            const bool dismissed = modal(ui, "dialog", {}, [&] {
                if (text_field(ui, typed.at(level), {.auto_focus = true}).submitted) ++depth;
            });
            if (dismissed) --depth;
        }
    });
    const Point behind = driver.get("Behind").rect.center();
    // Each line break submits the focused field and opens a dialog whose field takes the focus, so
    // the next letter lands one level deeper.
    driver.type("a\nb\nc");
    EXPECT_EQ(typed, (std::array<std::string, 3>{"a", "b", "c"}));
    EXPECT_FALSE(driver.find("Behind"));

    driver.press(Key::Escape);
    // A held Escape repeats. The repeat must not close the next dialog too, so "d" arrives in the
    // first dialog's field, behind the "b" typed before.
    driver.send(KeyEvent{.key = Key::Escape, .repeat = true});
    driver.type("d");
    EXPECT_EQ(typed[1], "bd");
    // The middle of the window lies on the dialog, so this click dismisses nothing.
    driver.click_at({450, 300});
    EXPECT_EQ(depth, 1);
    // This click falls outside the dialog and closes it, but is used up by that: the button under
    // it is not pressed.
    driver.click_at(behind);
    EXPECT_EQ(std::pair(depth, clicks_behind), std::pair(0, 0));
}

// Each case changes a few things from a one-line field in a dialog with a primary button, and is
// named after what it changes. Typing "a" and Enter must then yield the expected choice, or None
// where Enter has no button to press.
TEST(Modal, EnterPressesItsPrimaryButtonFromAFieldOfOneLineOrWhereNothingHasTheFocus) {
    struct Case {
        const char* name;
        /// 0: no field.
        int field_lines = 1;
        // Passed on as enter_presses_primary; a field that uses Enter for something of its own
        // turns it off.
        bool field_presses = true;
        bool in_dialog = true;
        ButtonOptions main{.kind = ButtonKind::Primary};
        /// Tabs pressed before Enter.
        int tabs = 0;
        DialogChoice expected = DialogChoice::Main;
    };
    const Case cases[] = {
        {.name = "a field"},
        {.name = "nothing focused", .field_lines = 0},
        {.name = "a field that does something else", .field_presses = false, .expected = DialogChoice::None},
        {.name = "a box of lines", .field_lines = 3, .expected = DialogChoice::None},
        {.name = "no dialog", .in_dialog = false, .expected = DialogChoice::None},
        {.name = "a disabled button",
         .main = {.kind = ButtonKind::Primary, .enabled = false},
         .expected = DialogChoice::None},
        {.name = "a button only for the pointer",
         .field_lines = 0,
         .main = {.kind = ButtonKind::Primary, .pointer_only = true},
         .expected = DialogChoice::None},
        {.name = "a plain button", .main = {}, .expected = DialogChoice::None},
        {.name = "the focus on Cancel", .field_lines = 0, .tabs = 2, .expected = DialogChoice::Cancel},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::string text;
        DialogChoice choice = DialogChoice::None;
        // A new driver for each case starts without focus or open dialogs left over from the one
        // before.
        Driver driver([&](Ui& ui) {
            const auto content = [&] {
                if (test.field_lines > 0) {
                    text_field(ui, text,
                               {.lines = test.field_lines,
                                .auto_focus = true,
                                .enter_presses_primary = test.field_presses});
                }
                // Kept only when a button was pressed, since the frames that follow return None
                // and would wipe out the choice.
                if (const DialogChoice pressed = dialog_buttons(ui, "Save", "Cancel", test.main);
                    pressed != DialogChoice::None)
                    choice = pressed;
            };
            if (test.in_dialog) {
                (void)modal(ui, "dialog", {}, content);
            } else {
                content();
            }
        });
        // With no field in the dialog, the first Tab reaches Save and the second Cancel. Enter
        // then has to press the focused button and not the primary one.
        for (int tab = 0; tab < test.tabs; ++tab) driver.press(Key::Tab);
        driver.type("a\n");
        EXPECT_EQ(choice, test.expected);
    }
}

TEST(Modal, KeepsItsPlaceWhileItsContentChangesAndRemarksMoveNothing) {
    bool long_form = false;
    std::string remark;
    Driver driver([&](Ui& ui) {
        (void)modal(ui, "dialog", {.title = "Dialog"}, [&] {
            checkbox(ui, "More", long_form);
            if (long_form) {
                for (int line = 0; line < 6; ++line) label(ui, "A line of the longer form");
            }
            (void)dialog_buttons(ui, "Save", "Cancel", {.kind = ButtonKind::Primary},
                                 [&] { error_label(ui, remark); });
        });
    });
    const Rect tick = driver.get("More").rect;
    driver.click("More");
    // Six more lines make the dialog taller. It has to grow downwards, because centring it again
    // would move the checkbox from under the pointer.
    EXPECT_EQ(driver.get("More").rect, tick);

    // Two lines of remarks stand beside the buttons and below them; more grow into the room below.
    const Rect save = driver.get("Save").rect;
    for (const char* text : {"One line", "One line\nand another", "1\n2\n3\n4\n5"}) {
        remark = text;
        driver.settle();
        EXPECT_EQ(driver.get("Save").rect, save) << text;
        EXPECT_EQ(driver.get("More").rect, tick) << text;
    }

    // A window of another size places it anew, in its middle.
    driver.resize({700, 500});
    const Rect frame = driver.get({"Dialog", Role::Dialog}).rect;
    // Half of 700 by 500, with a tolerance of one unit for rounding.
    EXPECT_NEAR(frame.center().x, 350, 1);
    EXPECT_NEAR(frame.center().y, 250, 1);
}

// The first click opens the dialog, and the second press of the same double click then falls on
// it. That press is tried on selectable text, on a button and outside the dialog, where it could
// otherwise select a word, accept or dismiss.
TEST(Modal, TakesNoPartOfTheDoubleClickThatOpenedIt) {
    bool open = false;
    int accepted = 0;
    Driver driver([&](Ui& ui) {
        open |= button(ui, "Open").clicked;
        if (!open) return;
        open = !modal(ui, "dialog", {}, [&] {
            label(ui, "Some words to select", {.selectable = true});
            accepted += button(ui, "Accept") ? 1 : 0;
        });
    });
    driver.desktop().set_clipboard("before");
    driver.click("Open");
    for (const Point point : {driver.get("Some words to select").rect.center(),
                              driver.get("Accept").rect.center(), Point{5, 595}}) {
        driver.move_pointer(point);
        // The last argument is the click count: 2 marks the press as the second of a double click.
        driver.press_button(PointerButton::Primary, PLAIN, 2);
        driver.release_button(PointerButton::Primary, PLAIN, 2);
    }
    driver.press(Key::C, CTRL);
    // Ctrl+C found nothing selected, so the clipboard still holds what the test put there.
    EXPECT_EQ(driver.desktop().clipboard(), "before");
    EXPECT_EQ(std::pair(open, accepted), std::pair(true, 0));

    // Clicks of its own act at once.
    driver.double_click("Some words to select");
    driver.press(Key::C, CTRL);
    EXPECT_NE(driver.desktop().clipboard(), "before");
    driver.click("Accept");
    EXPECT_EQ(accepted, 1);
}

TEST(Modal, KeepsItsButtonsInASmallWindow) {
    Driver driver(
        [&](Ui& ui) {
            // The dialog asks for 700 in a window 400 wide, and its 100 lines need far more than
            // the height of 300. The scroll area has to give way so that the buttons stay whole
            // and inside the window.
            std::ignore = modal(ui, "dialog", {.title = "Title", .width = 700}, [&] {
                scroll_area(ui, "lines", [&] {
                    for (int line = 0; line < 100; ++line) label(ui, std::to_string(line));
                });
                dialog_buttons(ui, "Save", "Cancel");
            });
        },
        {400, 300});
    const WidgetRecord cancel = driver.get("Cancel");
    EXPECT_EQ(cancel.visible, cancel.rect);
    EXPECT_TRUE(encloses({0, 0, 400, 300}, cancel.rect));
    // The last line starts out of view; going to it must scroll the lines alone and leave the
    // buttons where they are.
    driver.hover("99");
    EXPECT_EQ(driver.get("Cancel").rect, cancel.rect);
}

TEST(Button, ThatIsPointerOnlyIgnoresKeysAndScreenReaders) {
    int presses = 0;
    Driver driver([&](Ui& ui) { presses += button(ui, "Accept", {.pointer_only = true}) ? 1 : 0; });
    // Tab gives the button the focus, then Enter and Space are tried on it. The assertion after it
    // makes sure that they really reached a focused button.
    driver.type("\t\n ");
    ASSERT_TRUE(driver.get("Accept").focused);
    // Activation by id stands for the request of a screen reader. The right click and the drag
    // that ends elsewhere are pointer input, but no click either.
    driver.window().activate_widget(driver.get("Accept").id);
    driver.right_click("Accept");
    driver.drag(driver.get("Accept").rect.center(), {500, 500});
    EXPECT_EQ(presses, 0);
    driver.click("Accept");
    EXPECT_EQ(presses, 1);
}

TEST(Tooltip, AppearsWithoutFurtherInputAndGoesOnAPress) {
    Driver driver([&](Ui& ui) { button(ui, "Add", {.tooltip = "Adds one"}); });
    driver.hover("Add");
    // No event is sent after the hover, so the tooltip has to come up through the passing of time
    // alone.
    driver.get({"Adds one", Role::Tooltip});
    driver.click("Add");
    EXPECT_FALSE(driver.shows("Adds one"));
}

// Draws a bar of two menus and logs to one string what was chosen and which key presses got past
// the bar. The tests compare that string, so it shows both a missing reaction and one too many.
class MenuBar : public ::testing::Test {
protected:
    void draw(Ui& ui) {
        constexpr std::array TITLES{MenuTitle{"File", Key::F}, MenuTitle{"Edit", Key::E}};
        const auto item = [&](std::string_view name, bool enabled = true) {
            if (menu_item(ui, name, {.enabled = enabled})) chosen += name;
        };
        menu_bar(ui, TITLES, options, [&](std::size_t menu) {
            // The first item of each menu is disabled, so the keyboard has to pass over it to New
            // or Copy.
            item("Off", false);
            item(menu == 0 ? "New" : "Copy");
            separator(ui);
            submenu(ui, "More", [&] { item("Deep"); });
        });
        // Read after the bar was drawn, because the bar takes out the events it uses and the rest
        // belong to the screen. Releases and Alt itself are not logged.
        for (const Event& event : ui.input().events()) {
            const auto* key = std::get_if<KeyEvent>(&event);
            if (key && key->pressed && key->key != Key::Alt) chosen += "<leaked>";
        }
    }

    MenuBarOptions options;
    std::string chosen;
    // Declared last because its callback uses the two members above through this: members are
    // built in the order of declaration and destroyed in reverse.
    Driver driver{[this](Ui& ui) { draw(ui); }};
};

TEST_F(MenuBar, FollowsTheKeyboard) {
    using enum Key;
    // Left from File wraps round to Edit, and Up from New wraps to More. M only moves to More,
    // Enter opens it, and two Escapes close the submenu and the menu, so that X goes to the
    // screen. A second Alt or F10 leaves the bar, even with a menu open.
    const std::pair<std::vector<Key>, std::string_view> cases[]{
        {{Alt, E, Enter}, "Copy"},
        {{F10, Left, Down, Enter}, "Copy"},
        {{F10, Enter, Right, Enter}, "Copy"},
        {{Alt, F, Down, Right, Enter}, "Deep"},
        {{Alt, F, Up, Enter, Left, Down, Enter}, "New"},
        {{Alt, F, M, Enter, Escape, Escape, X}, "<leaked>"},
        {{Alt, X, Y}, "<leaked>"},
        {{Alt, Alt, F}, "<leaked>"},
        {{Alt, F, Alt, Enter}, "<leaked>"},
        {{F10, F, F10, Enter}, "<leaked>"},
    };
    for (const auto& [keys, expected] : cases) {
        chosen.clear();
        for (const Key key : keys) driver.press(key);
        EXPECT_EQ(chosen, expected) << ::testing::PrintToString(keys);
        // The cases share one driver, so each has to end with its menus closed for the next to
        // start afresh.
        EXPECT_TRUE(driver.labels(Role::MenuItem).empty());
    }
}

TEST_F(MenuBar, LeavesAltLetterAndF10ToTheScreenUnlessAsked) {
    options.f10_opens = false;
    driver.press(Key::F10);
    // Sends Alt down, F and Alt up as separate events. The letter in between makes it a shortcut,
    // so letting go of Alt must not enter the bar; F10 and F are the two presses logged.
    driver.send(KeyEvent{.key = Key::Alt, .modifiers = ALT});
    driver.press(Key::F, ALT);
    driver.send(KeyEvent{.key = Key::Alt, .pressed = false});
    EXPECT_EQ(chosen, "<leaked><leaked>");
    EXPECT_FALSE(driver.get("File").selected);

    options.alt_letter_opens = true;
    driver.press(Key::E, ALT);
    EXPECT_TRUE(driver.get("Copy").focused);
}

TEST_F(MenuBar, FollowsThePointer) {
    // A click on a disabled item does nothing and leaves the menu open, so pointing at Edit is
    // enough to switch to it.
    driver.choose("File", "Off");
    driver.hover("Edit");
    driver.choose("More", "Deep");
    driver.hover("File");
    // Holds the button down from the title to the item, which is chosen on the release.
    driver.press_button();
    driver.hover("New");
    driver.release_button();
    EXPECT_EQ(chosen, "DeepNew");

    driver.click("File");
    // The second click on the title closes the menu that the first one opened.
    driver.click("File");
    EXPECT_FALSE(driver.shows("New"));
}

TEST(Combo, OpensAtItsChoiceAndKeepsEscapeFromTheDialog) {
    std::vector<std::string> names;
    for (int number = 0; number < 200; ++number) names.push_back("Font " + std::to_string(number));
    // The views point into the strings of names, so that vector must be complete before this and
    // stay unchanged afterwards.
    const std::vector<std::string_view> choices(names.begin(), names.end());
    std::size_t current = 150;
    bool dismissed = false;
    Driver driver([&](Ui& ui) {
        dismissed |= modal(ui, "dialog", {}, [&] { combo(ui, choices, current, {.label = "Family"}); });
    });
    driver.click("Family");
    // Item 150 of 200 would lie far below the first ones, so the list must open scrolled to it.
    EXPECT_FALSE(driver.get("Font 150").visible.empty());
    driver.press(Key::Escape);
    driver.click("Family");
    // Lies outside the dialog as well as the list, and may close only the list. The flag gathers
    // dismissals over all frames, so one that lasted a single frame would still show.
    driver.click_at({5, 5});
    EXPECT_FALSE(dismissed);
    driver.choose("Family", "Font 3");
    EXPECT_EQ(current, 3U);
}

TEST(Combo, JumpsToAnInitialWhetherOrNotItComesWithItsKey) {
    const std::string_view choices[] = {"Apple", "Sage", "Salt", "Tea"};
    std::size_t current = 0;
    Driver driver([&](Ui& ui) { combo(ui, choices, current, {.label = "Food"}); });
    driver.click("Food");
    // The key alone moves from Apple to Sage, and the text alone moves on to Salt, the item at
    // index 2.
    driver.press(Key::S);
    driver.send(TextEvent{"s"});
    driver.press(Key::Enter);
    EXPECT_EQ(current, 2U);
}

TEST(ListRow, IsClickedDraggedOrGivenAMenuButNeverTwoAtOnce) {
    std::string log;
    Driver driver([&](Ui& ui) {
        for (const std::string name : {"A", "B"}) {
            const Response row = list_row(ui, name, {.draggable = true});
            if (row) log += "click " + name + ";";
            drag_source(ui, row, name, "carrying " + name);
            // Null while nothing is being dragged, or nothing of this type, so it is tested before
            // the row is offered as a target.
            const auto* item = dragged<std::string>(ui);
            if (item && drop_target(ui, row)) log += *item + " on " + name + ";";
            context_menu(ui, row, [&] {
                if (menu_item(ui, "Delete")) log += "delete " + name + ";";
            });
        }
    });
    driver.drag("B", "A");
    driver.hover("A");
    driver.press_button();
    driver.hover("B");
    EXPECT_TRUE(driver.shows("carrying A"));
    // Escape gives up the drag while the button is still down. The release over B must then count
    // neither as a drop nor as a click, so the log goes on with the deletion.
    driver.press(Key::Escape);
    driver.release_button();
    driver.right_click("B");
    driver.click("Delete");
    driver.click("A");
    EXPECT_EQ(log, "B on A;delete B;click A;");
}

}  // namespace
}  // namespace brisvane::ui

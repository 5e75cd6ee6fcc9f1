/*
 * Drives the program as a user does, with shortcuts, drags, menus and typed shell commands, and
 * checks what becomes of its tabs, windows and menus. Tests that need a session start an SSH
 * server and trust its key before the program connects; `LoggedIn` does this and waits for a shell
 * of 80 x 24. `TestApp` acts on one window at a time, so a test calls `use_window` before it works
 * in another. `tab_titles` tells which tabs are drawn and `window_state` which exist, and the two
 * differ once the tabs do not fit.
 */
#include <gmock/gmock.h>

#include "shell/apply_settings.hpp"
#include "test_app.hpp"

namespace brisvane::app {
namespace {

using ::testing::ElementsAre;
using ui::Key;
using ui::Role;

// Beyond the window's edges, where a dropped tab gets a window of its own.
constexpr ui::Point FAR_OUTSIDE{5000, 3000};

// Renames the active tab. The newline typed after the name confirms the dialog.
void rename_tab(TestApp& app, const std::string& name) {
    app.choose("Window(W)", "Rename tab...");
    app.fill("Name", name + "\n");
}

/// Leaves the window with a tab of each name, the last one active.
void make_tabs(TestApp& app, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        // The first name goes to the tab that the window already has. This compares pointers, not
        // text, so no later name may repeat the first.
        if (name != *names.begin()) app.press(Key::T, ui::CTRL_SHIFT);
        rename_tab(app, name);
    }
}

/// The window fits itself to the default grid, and the session takes the size in its own time.
void wait_for_default_grid(TestApp& app) {
    app.wait_for_output("$");
    EXPECT_TRUE(app.wait_until([&] { return terminal_size(app.active_tab()) == term::GridSize{80, 24}; }));
}

/// A window whose one tab has logged in to a server, at the default grid.
struct LoggedIn {
    // Runs after all the members below are built, so the program is already connecting.
    LoggedIn() { wait_for_default_grid(app); }

    const testing::SshServer server;
    const TestHome home;
    // Exists for its initializer, which trusts the server. It must stand after `server` and `home`
    // and before `app`, which connects as soon as it is built.
    const bool trusted = (home.trust(server), true);
    TestApp app{home, destination_of(server)};
};

WindowId newest_window(TestApp& app) {
    return app.state().workspace.windows().back().id;
}

TEST(Tabs, AreNamedChosenMovedAndClosed) {
    const TestHome home;
    TestApp app(home);
    make_tabs(app, {"a", "b", "c"});
    EXPECT_EQ(app.window().title(), "c - brisvane");

    // From "c", the last, this goes round to "a". It cannot move further left, so PageUp changes
    // nothing, and PageDown then takes it past "b".
    app.press(Key::Tab, ui::CTRL);
    app.press(Key::PageUp, ui::CTRL_SHIFT);
    app.press(Key::PageDown, ui::CTRL_SHIFT);
    EXPECT_THAT(app.tab_titles(), ElementsAre("b", "a", "c"));
    // Dropped 12 to the left of the middle of "b", the tab lands before it.
    app.drag(app.get({"c", Role::Tab}).rect.center() + ui::Point{-12, 0},
             app.get({"b", Role::Tab}).rect.center() + ui::Point{-12, 0});
    EXPECT_THAT(app.tab_titles(), ElementsAre("c", "b", "a"));

    app.choose("Window(W)", {"b", Role::MenuItem});
    app.press(Key::W, ui::CTRL_SHIFT);
    // The order was c, b, a, so closing "b" activates its neighbour on the right.
    EXPECT_TRUE(app.get({"a", Role::Tab}).selected);
    app.middle_click({"c", Role::Tab});
    // A name of nothing but spaces gives the tab its own title back.
    rename_tab(app, "  ");
    EXPECT_THAT(app.tab_titles(), ElementsAre("Connections"));

    // The first window is never left empty, and a dialog holds back the shortcuts.
    app.press(Key::W, ui::CTRL_SHIFT);
    app.choose("Help(H)", "About brisvane...");
    // Ignored while the dialog is open; otherwise a second tab would show below.
    app.press(Key::T, ui::CTRL_SHIFT);
    app.press(Key::Escape);
    EXPECT_THAT(app.tab_titles(), ElementsAre("Connections"));
}

TEST(Tabs, ThatDoNotFitShrinkAndKeepTheActiveOneAndNewTabInView) {
    LoggedIn logged_in;
    TestApp& app = logged_in.app;
    // The part inside the window must be the whole rectangle, so a tab cut at the edge does not
    // count.
    const auto fully_seen = [&](const ui::testing::Target& target) {
        const ui::Rect window = ui::Rect::at({}, app.window().size());
        const ui::Rect rect = app.get(target).rect;
        return window.intersection(rect) == rect;
    };
    // Looks the tabs up by title, so no two of them may share one.
    const auto widths = [&] {
        std::vector<float> found;
        for (const std::string& title : app.tab_titles())
            found.push_back(app.get({title, Role::Tab}).rect.width());
        return found;
    };
    // While they fit, each is as wide as its title.
    const float session = widths().at(0);
    app.press(Key::T, ui::CTRL_SHIFT);
    EXPECT_EQ(widths().at(0), session);
    app.press(Key::Tab, ui::CTRL);

    // Six tabs in the window of the default 80 x 24.
    const std::vector<std::string> names{
        "bob@alpha.example.org (port 2201)",   "bob@bravo.example.org (port 2202)",
        "bob@charlie.example.org (port 2203)", "bob@delta.example.org (port 2204)",
        "bob@echo.example.org (port 2205)",    "bob@foxtrot.example.org (port 2206)"};
    rename_tab(app, names[0]);
    app.press(Key::Tab, ui::CTRL);
    rename_tab(app, names[1]);
    for (std::size_t index = 2; index < names.size(); ++index) {
        app.press(Key::T, ui::CTRL_SHIFT);
        rename_tab(app, names[index]);
    }
    EXPECT_EQ(app.tab_titles(), names);
    for (const float width : widths()) EXPECT_GE(width, ui::MIN_TAB_WIDTH);
    for (const std::string& name : names) EXPECT_TRUE(fully_seen({name, Role::Tab})) << name;
    // Each tab has a close button with this tooltip. The last index belongs to the sixth tab, the
    // active one.
    EXPECT_TRUE(fully_seen({"Close the tab (Ctrl+Shift+W)", names.size() - 1}));
    EXPECT_TRUE(fully_seen("New tab (Ctrl+Shift+T)"));
    // A tab this narrow cannot show its whole name, so the tooltip has to. `get` fails the test if
    // there is none.
    app.hover({names[2], Role::Tab});
    app.get({names[2], Role::Tooltip});

    // Too narrow for all of them even at their least: the strip shows those around the active one.
    app.resize({420, app.window().size().height});
    const std::vector<std::string> shown = app.tab_titles();
    EXPECT_LT(shown.size(), names.size());
    EXPECT_EQ(shown.back(), names.back());
    // One tab from the start and one from the middle, chosen through the menu because the strip
    // may not be showing them.
    for (const std::size_t chosen : {std::size_t{0}, std::size_t{3}}) {
        app.choose("Window(W)", {names[chosen], Role::MenuItem});
        EXPECT_TRUE(app.get({names[chosen], Role::Tab}).selected);
        EXPECT_TRUE(fully_seen({names[chosen], Role::Tab}));
        EXPECT_TRUE(fully_seen("New tab (Ctrl+Shift+T)"));
    }
    app.click("New tab (Ctrl+Shift+T)");
    // Counted in the window's state, as the strip cannot show all seven.
    EXPECT_EQ(app.window_state().tabs.size(), names.size() + 1);
    EXPECT_TRUE(fully_seen({"Connections", Role::Tab}));
}

TEST(Tabs, EveryShortcutOfASlowFrameCountsUntilOneOpensADialog) {
    const testing::SshServer server;
    const TestHome home;
    home.trust(server);
    TestApp app(home);
    make_tabs(app, {"a", "b", "c"});
    app.press(Key::Tab, ui::CTRL);
    // Both events wait for the same frame, and the second is a key held down. Each must move one
    // tab on: from "a" to "b", then to "c".
    for (const bool repeat : {false, true}) app.window().post(ui::KeyEvent{Key::Tab, ui::CTRL, true, repeat});
    app.settle();
    EXPECT_TRUE(app.get({"c", Role::Tab}).selected);

    app.open_tab(destination_of(server));
    app.wait_for_output("$");
    // Closing a live session asks first, so the second shortcut meets a dialog and must be
    // dropped. The three named tabs and the session remain.
    for (const Key key : {Key::W, Key::T}) app.window().post(ui::KeyEvent{key, ui::CTRL_SHIFT});
    app.settle();
    EXPECT_TRUE(app.shows("Close this tab?"));
    EXPECT_EQ(app.window_state().tabs.size(), 4U);
}

TEST(Tabs, AShellSurvivesMovingBetweenWindows) {
    const testing::SshServer server;
    const TestHome home;
    home.trust(server);
    TestApp app(home);
    const WindowId first = app.window().id();
    app.open_tab(destination_of(server));
    app.wait_for_output("$");
    // A variable lives just as long as its shell, so reading it later proves that this is still
    // the same one.
    app.type("kept=still\n");
    rename_tab(app, "shell");
    const auto grid = terminal_size(app.active_tab());

    app.drag(app.get({"shell", Role::Tab}).rect.center(), FAR_OUTSIDE);
    // Its only tab has left, so the first window gets a new one instead of staying empty.
    EXPECT_THAT(app.tab_titles(), ElementsAre("Connections"));
    app.use_window(newest_window(app));
    // What is typed holds "$kept-here", so the wait is not met by the echo of the typing, just by
    // the shell's answer.
    app.type("echo $kept-here\n");
    app.wait_for_output("still-here");
    EXPECT_EQ(terminal_size(app.active_tab()), grid);

    app.right_click({"shell", Role::Tab});
    app.click("Move to window");
    app.click("Window 1: Connections");
    app.use_window(first);
    // The second window gave away its last tab and closed, unlike the first.
    EXPECT_EQ(app.desktop().windows().size(), 1);
    app.type("echo $kept-there\n");
    app.wait_for_output("still-there");
}

TEST(Tabs, ALargerFontGrowsTheWindowNoFurtherThanTheMonitor) {
    LoggedIn logged_in;
    TestApp& app = logged_in.app;

    // Copied before the change, since the new settings are applied by comparing them with the old.
    const config::AppConfig previous = app.state().config;
    app.state().config.font.size = 40;
    apply_changed_settings(app.state(), app.window().id(), previous);
    app.settle();
    const ui::Size monitor = app.window().monitor_size();
    EXPECT_LE(app.window().size().width, monitor.width);
    EXPECT_LE(app.window().size().height, monitor.height);
    // The session takes the columns and rows that the window has room for.
    EXPECT_TRUE(app.wait_until([&] {
        const auto grid = terminal_size(app.active_tab());
        return grid && grid->columns < 80 && grid->rows < 24;
    }));
}

TEST(Tabs, ClosingAsksOnlyAboutLiveSessions) {
    LoggedIn logged_in;
    TestApp& app = logged_in.app;
    rename_tab(app, "shell");

    app.press(Key::W, ui::CTRL_SHIFT);
    EXPECT_TRUE(app.shows("These sessions will be disconnected:\n    shell"));
    app.click("Cancel");
    // Unlike closing, this keeps the tab, with its title marked, so that it can be reconnected.
    app.choose("Connection(C)", "Disconnect");
    app.wait_for("shell (closed)");
    app.choose("Connection(C)", {"Reconnect", Role::MenuItem});
    app.wait_until_gone("(closed)");

    app.choose("Connection(C)", "Duplicate tab");
    app.wait_for_output("$");
    app.type("exit\n");
    app.wait_for("(closed)");
    // The duplicate's shell has exited, so its tab closes without a question.
    app.press(Key::W, ui::CTRL_SHIFT);
    EXPECT_THAT(app.tab_titles(), ElementsAre("shell"));

    // The first session was reconnected and is live, so quitting has to ask.
    app.request_close();
    EXPECT_TRUE(app.running());
    app.click({"Quit", Role::Button});
    EXPECT_FALSE(app.running());
}

// While one window has the settings open, another cannot start editing a profile, nor can the
// first be closed over its dialog.
TEST(Windows, OnlyOneEditsWhatAllShare) {
    const TestHome home;
    TestApp app(home);
    const WindowId first = app.window().id();
    app.choose("File(F)", "New window");
    app.use_window(newest_window(app));
    app.choose("File(F)", "Settings...");
    app.request_close();
    EXPECT_EQ(app.desktop().windows().size(), 2);

    app.use_window(first);
    app.click("New...");
    EXPECT_FALSE(app.shows("New profile"));

    app.use_window(newest_window(app));
    app.press(Key::Escape);
    app.request_close();
    // With the dialog gone the window closes, and the program runs on in the one that is left.
    EXPECT_EQ(app.desktop().windows().size(), 1);
    EXPECT_TRUE(app.running());
}

TEST(Menus, OpenByKeyboardAndOfferWhatTheTabAllows) {
    const TestHome home;
    TestApp app(home);
    app.press(Key::F10);
    app.press(Key::C);
    for (const char* entry : {"Connection details...", "Remote files...", "Reconnect", "Disconnect"})
        EXPECT_FALSE(app.get(entry).enabled) << entry;
    // Two steps to the left lead from the Connection menu to the File menu.
    app.press(Key::Left);
    app.press(Key::Left);
    EXPECT_TRUE(app.get("Export settings and profiles...").enabled);
    // Chooses the highlighted entry, which opens another tab.
    app.press(Key::Enter);
    EXPECT_THAT(app.tab_titles(), ElementsAre("Connections", "Connections"));
}

}  // namespace
}  // namespace brisvane::app

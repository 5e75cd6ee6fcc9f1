/*
 * Checks how tabs and windows are opened, moved and closed, and where a dragged tab lands. The
 * workspace tests start from one window with the tabs a to d and compare the whole arrangement as
 * a short string, so that a wrong order, a wrong active tab and a surplus window all show in the
 * same check. The drop tests need no workspace: they call plain functions with rectangles and
 * points.
 */
#include "shell/workspace.hpp"

#include <gtest/gtest.h>

#include "shell/tab_drop.hpp"

namespace brisvane::app {
namespace {

/// Tabs are letters, the active one in brackets, and "|" stands between windows.
class WorkspaceTest : public ::testing::Test {
protected:
    TabId add(WindowState& window, const char* name) {
        return workspace.add_tab_to_window(window, {name, {}});
    }

    std::string layout() {
        std::string text;
        for (const WindowState& window : workspace.windows()) {
            if (!workspace.is_first(window.id)) text += '|';
            for (const TabId tab : window.tabs) {
                const std::string name = tab_title(*workspace.find_tab(tab));
                text += tab == window.active_tab ? "[" + name + "]" : name;
            }
        }
        return text;
    }

    Workspace workspace;
    // Members are initialised in the order of declaration, so the workspace must come before this
    // reference, and both before the tabs. The tab added last is the active one: "abc[d]".
    WindowState& first = workspace.first_window();
    TabId a = add(first, "a");
    TabId b = add(first, "b");
    TabId c = add(first, "c");
    TabId d = add(first, "d");
};

TEST_F(WorkspaceTest, ClosingTheActiveTabActivatesItsNeighbour) {
    workspace.close_tab(d);
    EXPECT_EQ(layout(), "ab[c]");
    workspace.activate_tab(a);
    // The last tab hands over to its left neighbour, the first one to its right.
    workspace.close_tab(a);
    EXPECT_EQ(layout(), "[b]c");
    workspace.close_tab(c);
    // Closing a tab that is already gone changes nothing.
    workspace.close_tab(c);
    EXPECT_EQ(layout(), "[b]");
    workspace.close_tab(b);
    EXPECT_EQ(workspace.windows().size(), 1U);
    EXPECT_EQ(workspace.active_tab(first.id), nullptr);
    // Ids are not used again, even after all tabs are closed.
    EXPECT_GT(add(first, "e"), d);
}

TEST_F(WorkspaceTest, TabsMoveNoFurtherThanTheEndsAndCycleRoundThem) {
    workspace.move_tab_by(a, -1);
    workspace.move_tab_by(d, 1);
    EXPECT_EQ(layout(), "abc[d]");
    workspace.move_tab_by(d, -1);
    // An index past the end means the last place.
    workspace.move_tab_to_index(a, 99);
    EXPECT_EQ(layout(), "b[d]ca");
    workspace.activate_tab(a);
    workspace.cycle_tabs(first.id, 1);
    EXPECT_EQ(layout(), "[b]dca");
    workspace.cycle_tabs(first.id, -1);
    EXPECT_EQ(layout(), "bdc[a]");

    // With no active tab, cycling counts from the first: 0 + 1 gives d, and 0 - 1 wraps round to
    // a.
    first.active_tab.reset();
    workspace.cycle_tabs(first.id, 1);
    EXPECT_EQ(layout(), "b[d]ca");
    first.active_tab.reset();
    workspace.cycle_tabs(first.id, -1);
    EXPECT_EQ(layout(), "bdc[a]");
}

TEST_F(WorkspaceTest, AFurtherWindowLivesAsLongAsItHasATab) {
    const WindowId second = workspace.move_tab_to_new_window(d)->id;
    // A tab that is alone in a further window stays there, and the result is null.
    EXPECT_EQ(workspace.move_tab_to_new_window(d), nullptr);
    workspace.move_tab_between_windows(a, second);
    EXPECT_EQ(layout(), "b[c]|d[a]");
    workspace.move_tab_between_windows(d, first.id);
    // This takes the second window's last tab, and the window goes with it.
    workspace.move_tab_between_windows(a, first.id);
    EXPECT_EQ(layout(), "bcd[a]");

    const WindowId third = workspace.move_tab_to_new_window(b)->id;
    EXPECT_NE(third, second);
    // The first window can't be removed. The third can, and its tab b is closed with it.
    workspace.remove_window(first.id);
    workspace.remove_window(third);
    EXPECT_EQ(layout(), "cd[a]");
    EXPECT_EQ(workspace.find_tab(b), nullptr);
}

TEST(TabDrop, ATabPassesThoseWhoseMiddleIsLeftOfThePointer) {
    const std::array<ui::Rect, 3> tabs{{{0, 0, 100, 30}, {100, 0, 200, 30}, {200, 0, 300, 30}}};
    // The middles are at 50, 150 and 250. A pointer exactly on a middle has not passed it.
    EXPECT_EQ(reorder_position(tabs, 0, 150), 0U);
    EXPECT_EQ(reorder_position(tabs, 0, 151), 1U);
    EXPECT_EQ(reorder_position(tabs, 0, 320), 2U);
    EXPECT_EQ(reorder_position(tabs, 2, 10), 0U);
}

TEST(TabDrop, TheOwnWindowWinsAndOnlyTheLeftAndTopEdgesAreInside) {
    const std::array<WindowArea, 3> windows{
        {{1, {0, 0}, {100, 100}}, {2, {50, 50}, {100, 100}}, {3, {0, 0}, {60, 60}}}};
    // The point lies in all three windows, so the preferred id 2 decides. At (0, 0) it can't, and
    // window 1 wins over 3 by its place in the list.
    EXPECT_EQ(drop_target_window({55, 55}, 2, windows), 2U);
    EXPECT_EQ(drop_target_window({0, 0}, 2, windows), 1U);
    // Window 1 covers 0 to 99, so x = 100 is outside it but inside window 2, which covers 50 to
    // 149.
    EXPECT_EQ(drop_target_window({100, 99}, 1, windows), 2U);
    EXPECT_EQ(drop_target_window({150, 60}, 1, windows), std::nullopt);
    EXPECT_EQ(drop_target_window({60, 150}, 1, windows), std::nullopt);
}

}  // namespace
}  // namespace brisvane::app

/*
 * Drives the connections screen through widgets found by label and role, and checks the outcome
 * both on the screen and in the profiles read back from disk. A test fills a home first, often
 * with the four sample profiles, and then builds the app on it, since the app loads the stored
 * list when it starts. Some tests save another list or spoil the file while the app runs, or hand
 * an action straight to the launcher, to reach states that clicking alone does not. Where a login
 * has to succeed, the home trusts the server before the app starts.
 */
#include <gmock/gmock.h>

#include "sample_profiles.hpp"
#include "shell/launcher_commands.hpp"
#include "shell/saving.hpp"

namespace brisvane::app {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ui::Key;
using ui::Role;

constexpr const char* SEARCH = "Search profiles, or type user@host:port to connect";

TEST(ConnectionsScreen, ShowsTheTreeOfTheChosenFolderAndRemembersWhatIsCollapsed) {
    const HomeWithProfiles home;
    TestApp app(home);
    // Top-level profiles come first, then the folders by name, and a folder's own profiles before
    // those of its subfolders. The sample is stored as gateway, web, primary, nas, so the screen
    // does not follow the file's order.
    EXPECT_THAT(app.labels(Role::ListItem), ElementsAre(GATEWAY_ROW, NAS_ROW, WEB_ROW, PRIMARY_ROW));
    EXPECT_THAT(app.labels(Role::Radio), ElementsAre("All", "home", "work"));
    EXPECT_TRUE(app.find({"work / db", Role::TreeItem}));
    EXPECT_FALSE(app.find("Folder settings..."));

    app.click({"work", Role::TreeItem});
    EXPECT_THAT(home.stored_profiles().collapsed_folders, ElementsAre("work"));
    EXPECT_THAT(app.labels(Role::ListItem), ElementsAre(GATEWAY_ROW, NAS_ROW));

    // Choosing a folder shows its profiles although the folder is collapsed in the tree of All.
    app.click({"work", Role::Radio});
    EXPECT_THAT(app.labels(Role::ListItem), ElementsAre(WEB_ROW, PRIMARY_ROW));
    EXPECT_TRUE(app.find({"db", Role::TreeItem}));
    EXPECT_TRUE(app.find("Folder settings..."));
}

TEST(ConnectionsScreen, TypingSearchesAndTheKeysChooseWhatToConnectTo) {
    const testing::SshServer server;
    // The search ranks a whole name before the start of a name, and that before a later part of
    // one: "ÉCOLE", "école 2", "the École". The stored order differs, so the rows prove the
    // ranking; the capitals prove that case is ignored for accented letters too.
    const HomeWithProfiles home({.profiles = {{.name = "the École", .host = "a"},
                                              profile_of(server, "école 2"),
                                              {.name = "ÉCOLE", .folder = "z", .host = "b"},
                                              {.name = "other", .host = "c"}}});
    home.trust(server);
    TestApp app(home);

    app.type("École");
    const std::vector<std::string> rows = app.labels(Role::ListItem);
    ASSERT_GE(rows.size(), 3);
    EXPECT_EQ(rows[0], "ÉCOLE, b (z)");
    EXPECT_EQ(rows[2], "the École, a");
    EXPECT_FALSE(app.find("New..."));
    app.press(Key::Up);
    EXPECT_TRUE(app.get(rows[0]).selected);
    for (int step = 0; step < 5; ++step) app.press(Key::Down);
    EXPECT_TRUE(app.get(rows.back()).selected);

    app.press(Key::Escape);
    EXPECT_EQ(app.get(SEARCH).value, "");
    // One step down from the exact match leads to "école 2", the one profile here with a server
    // behind it, so the prompt proves that Enter connects to the chosen row and not to the first.
    app.type("école");
    app.press(Key::Down);
    app.press(Key::Enter);
    app.wait_for_output("$");
}

TEST(ConnectionsScreen, ReadsTheSearchAsADestination) {
    const TestHome home;
    TestApp app(home);
    EXPECT_TRUE(app.shows("No profiles yet."));

    // Spaces around the text are dropped, and so is port 22, the SSH default. More than one @ is
    // accepted. Several colons without brackets make an IPv6 address without a port; brackets stay
    // in the row where a port follows them.
    const std::pair<const char*, const char*> readable[] = {{" host ", "host"},
                                                            {"me@host:2222", "me@host:2222"},
                                                            {"a@b@host:22", "a@b@host"},
                                                            {"fe80::1", "fe80::1"},
                                                            {"[::1]", "::1"},
                                                            {"bob@[::1]:2222", "bob@[::1]:2222"}};
    for (const auto& [typed, shown] : readable) {
        app.fill(SEARCH, typed);
        EXPECT_THAT(app.labels(Role::ListItem), ElementsAre(std::string("Connect directly, ") + shown));
    }
    // In turn: no host, no user, no port, a port of 0, no closing bracket, something other than a
    // port after it, and a leading dash, as an ssh option has. Enter is pressed to show that the
    // message stays and nothing opens.
    for (const char* typed : {"me@", "@host", "host:", "host:0", "[::1", "[::1]x", "-oProxyCommand=x"}) {
        app.fill(SEARCH, typed);
        app.press(Key::Enter);
        EXPECT_TRUE(app.shows("No profile matches the search")) << typed;
    }

    const testing::SshServer server;
    app.fill(SEARCH, "me@127.0.0.1:" + std::to_string(server.port()) + "\n");
    ASSERT_TRUE(tab_target(app.active_tab()));
    EXPECT_EQ(std::get<session::Destination>(*tab_target(app.active_tab())),
              (session::Destination{.host = "127.0.0.1", .port = server.port(), .user = "me"}));
}

TEST(ConnectionsScreen, QuickConnectKeepsWhatWasTypedUntilItIsRight) {
    const testing::SshServer server;
    const TestHome home;
    TestApp app(home);
    const ui::Rect connect = app.get({"Connect", Role::Button}).rect;

    app.click({"Connect", Role::Button});
    EXPECT_TRUE(app.shows("missing host to connect to"));
    EXPECT_EQ(app.get({"Connect", Role::Button}).rect, connect);
    app.fill("Host", " 127.0.0.1 ");
    app.fill("User", "me");
    // 65536 is one above the highest port, 65535. The newline tries to connect: the complaint
    // about the host goes, as there is one now, and the refused number stays in its field to be
    // corrected.
    app.fill("Port", "65536\n");
    EXPECT_FALSE(app.shows("missing host to connect to"));
    EXPECT_EQ(app.get("Port").value, "65536");

    app.fill("Port", std::to_string(server.port()) + "\n");
    ASSERT_TRUE(tab_target(app.active_tab()));
    EXPECT_EQ(std::get<session::Destination>(*tab_target(app.active_tab())),
              (session::Destination{.host = "127.0.0.1", .port = server.port(), .user = "me"}));
}

TEST(ConnectionsScreen, DuplicatesMovesCopiesAndDeletesProfiles) {
    const HomeWithProfiles home;
    TestApp app(home);

    context_choice(app, WEB_ROW, {"Duplicate"});
    // The second copy finds "web (copy)" taken and becomes "web (copy 2)". A copy is put right
    // behind its source, which is why the newer one stands before the older in the stored order
    // below.
    context_choice(app, WEB_ROW, {"Duplicate"});
    EXPECT_TRUE(app.get("web (copy 2), root@web.example.org:2222").selected);
    context_choice(app, GATEWAY_ROW, {"Copy to", "home"});
    EXPECT_THAT(stored_paths(home), ElementsAre("gateway", "home/gateway", "work/web", "work/web (copy 2)",
                                                "work/web (copy)", "work/db/primary", "home/nas"));

    context_choice(app, GATEWAY_ROW, {"Move to"});
    EXPECT_FALSE(app.get("(Top level)").enabled);
    app.click({"home", Role::MenuItem});
    EXPECT_TRUE(app.shows("A profile named \"gateway\" is already in \"home\"."));
    app.click({"Close", Role::Button});

    app.click({"work", Role::Radio});
    // primary is the last profile in work/db. Once it has left, no profile's path implies that
    // folder any more, so the folder is kept by being stored by name. The selection follows the
    // profile to home.
    context_choice(app, PRIMARY_ROW, {"Move to", "home"});
    EXPECT_TRUE(app.get({"home", Role::Radio}).selected);
    EXPECT_THAT(home.stored_profiles().folders, ElementsAre("work/db"));

    // The list changes while the question is open.
    context_choice(app, NAS_ROW, {"Delete..."});
    config::ProfileList list = app.state().profiles;
    // The first five are gateway, its copy and the three webs, which leaves primary and nas. The
    // open question must still delete nas, although its index is now lower by five.
    list.profiles.erase(list.profiles.begin(), list.profiles.begin() + 5);
    save_profiles(app.state(), app.window().id(), list);
    app.click("Delete");
    EXPECT_THAT(stored_paths(home), ElementsAre("home/primary"));
}

TEST(ConnectionsScreen, CreatesAndRenamesFolders) {
    const HomeWithProfiles home;
    TestApp app(home);

    context_choice(app, {"work", Role::TreeItem}, {"New folder..."});
    EXPECT_TRUE(app.shows("In: work"));
    app.type("a/b\n");
    EXPECT_TRUE(app.shows("A folder name cannot contain \"/\"."));
    app.fill("Name", " db \n");
    EXPECT_TRUE(app.shows("A folder \"work/db\" already exists."));
    app.click({"Close", Role::Button});

    app.click("New folder...");
    app.type(" ##%s \n");
    EXPECT_THAT(home.stored_profiles().folders, ElementsAre("##%s"));
    EXPECT_TRUE(app.shows("No profiles in this folder."));

    app.click({"work", Role::Radio});
    context_choice(app, {"work", Role::Radio}, {"Rename..."});
    EXPECT_EQ(app.get("Name").value, "work");
    app.fill("Name", "office");
    app.click("Rename");
    EXPECT_THAT(stored_paths(home), ElementsAre("gateway", "office/web", "office/db/primary", "home/nas"));
    EXPECT_TRUE(app.get({"office", Role::Radio}).selected);
    EXPECT_TRUE(app.get(SEARCH).focused);
}

TEST(ConnectionsScreen, MovesAndCopiesFoldersWithAllThatTheyHold) {
    config::ProfileList list = sample_profiles();
    // The order, the collapsed state and the settings are stored by folder path, apart from the
    // profiles, so a move has to rewrite these entries and a copy has to repeat them.
    list.folder_order = {"work", "work/db"};
    list.collapsed_folders = {"home", "work/db"};
    list.folder_settings = {{.folder = "work/db", .user = "dba"}};
    const HomeWithProfiles home(list);
    TestApp app(home);

    context_choice(app, {"work", Role::TreeItem}, {"Move to"});
    for (const char* target : {"(Top level)", "work", "work/db"})
        EXPECT_FALSE(app.get({target, Role::MenuItem}).enabled) << target;
    app.click({"home", Role::MenuItem});
    context_choice(app, {"home / work", Role::TreeItem}, {"Copy to", "home"});

    EXPECT_THAT(stored_paths(home),
                ElementsAre("gateway", "home/work/web", "home/work/db/primary", "home/nas",
                            "home/work (copy)/web", "home/work (copy)/db/primary"));
    const config::ProfileList stored = home.stored_profiles();
    EXPECT_THAT(stored.folder_order, ElementsAre("home/work/db", "home/work (copy)/db"));
    // "home" was collapsed at the start and is not any more, so that what was moved into it can be
    // seen.
    EXPECT_THAT(stored.collapsed_folders, ElementsAre("home/work/db", "home/work (copy)/db"));
    EXPECT_TRUE(config::find_folder_settings(stored.folder_settings, "home/work (copy)/db"));
}

TEST(ConnectionsScreen, AsksAgainBeforeDeletingAFolderThatHasGrown) {
    const HomeWithProfiles home;
    TestApp app(home);
    app.click({"work", Role::Radio});
    context_choice(app, {"work", Role::Radio}, {"Delete..."});
    EXPECT_TRUE(app.shows("and the 2 profiles in it"));

    config::ProfileList list = app.state().profiles;
    list.profiles.push_back({.name = "replica", .folder = "work/db", .host = "db2"});
    save_profiles(app.state(), app.window().id(), list);
    // The question named 2 profiles and there are 3 by now, so this Delete removes nothing and
    // asks again with the new number. The second one, given for the current content, deletes.
    app.click("Delete");
    EXPECT_TRUE(app.shows("and the 3 profiles in it"));
    EXPECT_EQ(home.stored_profiles(), list);

    app.click("Delete");
    EXPECT_THAT(stored_paths(home), ElementsAre("gateway", "home/nas"));
    EXPECT_TRUE(app.get("All").selected);
}

TEST(ConnectionsScreen, DraggingMovesAProfileAndCopiesItWithCtrl) {
    const HomeWithProfiles home;
    TestApp app(home);

    app.drag(GATEWAY_ROW, "All");
    EXPECT_EQ(home.stored_profiles(), sample_profiles());
    app.drag(GATEWAY_ROW, {"home", Role::Radio});
    app.drag(PRIMARY_ROW, WEB_ROW);
    app.drag(NAS_ROW, "All");
    app.drag(WEB_ROW, {"work / db", Role::TreeItem}, ui::CTRL);
    EXPECT_THAT(stored_paths(home),
                ElementsAre("home/gateway", "work/web", "work/db/web", "work/primary", "nas"));

    app.click({"work", Role::Radio});
    // Two rows read the same now, web in work and its copy in work/db; the 1 picks the second,
    // which is the last row. The drop lands 45 below its centre, in the space under the list,
    // which stands for the chosen folder.
    const ui::Point last_row = app.get({WEB_ROW, 1}).rect.center();
    app.move_pointer(last_row);
    app.press_button();
    app.move_pointer(last_row + ui::Point{0, 45});
    EXPECT_TRUE(app.shows("Drop here to put it in \"work\"."));
    app.release_button();
    EXPECT_TRUE(app.shows("A profile named \"web\" is already in \"work\"."));
}

TEST(ConnectionsScreen, DraggingAFolderOnlyReordersItAmongItsSiblings) {
    const HomeWithProfiles home({.folders = {"a/x", "b", "c"}});
    TestApp app(home);
    // The offset from the target's centre picks the side: above it puts the folder before the
    // target; below it, or to the right in the row of folder buttons, puts it after.
    const auto drop = [&](Role role, const char* folder, const char* target, ui::Point offset) {
        app.drag(app.get({folder, role}).rect.center(), app.get({target, role}).rect.center() + offset);
        return home.stored_profiles().folder_order;
    };

    EXPECT_THAT(drop(Role::TreeItem, "c", "b", {0, 5}), IsEmpty());
    EXPECT_THAT(drop(Role::TreeItem, "c", "a / x", {0, -5}), IsEmpty());
    // The first real change stores the order of all the siblings. c before a gives c, a, b; then c
    // after a gives a, c, b; then a to the right of b gives c, b, a.
    EXPECT_THAT(drop(Role::TreeItem, "c", "a", {0, -5}), ElementsAre("c", "a", "b"));
    EXPECT_THAT(drop(Role::TreeItem, "c", "a", {0, 5}), ElementsAre("a", "c", "b"));
    EXPECT_THAT(drop(Role::Radio, "a", "b", {5, 0}), ElementsAre("c", "b", "a"));
    EXPECT_THAT(app.labels(Role::Radio), ElementsAre("All", "c", "b", "a"));
}

TEST(ConnectionsScreen, AFailedSaveChangesNothing) {
    const HomeWithProfiles home;
    TestApp app(home);
    // Spoilt after the app has read it, so the list in memory is good while the file no longer
    // parses. The save must refuse to replace what it cannot read, and must leave the list in
    // memory as it was too.
    testing::write_file(home.config_dir() / "profiles.toml", "[broken");

    context_choice(app, WEB_ROW, {"Duplicate"});
    EXPECT_TRUE(app.shows("Saving failed: "));
    EXPECT_EQ(app.state().profiles, sample_profiles());
    EXPECT_EQ(testing::read_file(home.config_dir() / "profiles.toml"), "[broken");
}

TEST(ConnectionsScreen, AnActionOnWhatHasGoneSinceDoesNothing) {
    const HomeWithProfiles home;
    TestApp app(home);
    const std::size_t gone = sample_profiles().profiles.size();
    using Action = LauncherAction;
    for (Action action : {Action{Action::Connect{gone}}, Action{Action::EditProfile{gone}},
                          Action{Action::DuplicateProfile{gone}}, Action{Action::DeleteProfile{gone}},
                          Action{Action::EditFolderSettings{"no such folder"}}}) {
        // The action is applied directly, because the menus do not offer a profile that is not
        // there. It stands for a choice made just before the list changed.
        apply_launcher_action(app.state(), app.window_state().id, *app.window_state().active_tab, action);
        app.settle();
        EXPECT_FALSE(app.window_state().dialog.has_value()) << action.value.index();
        EXPECT_TRUE(std::holds_alternative<ConnectionsTab>(app.active_tab().content)) << action.value.index();
    }
    EXPECT_EQ(home.stored_profiles(), sample_profiles());

    // A move reports the missing profile, so it is checked apart from the actions above, which
    // must stay silent.
    apply_launcher_action(app.state(), app.window_state().id, *app.window_state().active_tab,
                          {Action::MoveProfile{{}, gone}});
    app.settle();
    EXPECT_TRUE(app.shows("The profile no longer exists."));
}

TEST(ConnectionsScreen, ScrollsALongListToTheChosenRow) {
    config::ProfileList list;
    for (int number = 100; number < 400; ++number)
        list.profiles.push_back({.name = "host " + std::to_string(number), .host = "h"});
    list.profiles.push_back({.name = "a" + std::string(5000, 'W'), .host = "h"});
    list.folders = {"zz"};
    const HomeWithProfiles home(list);
    TestApp app(home);
    // Rows out of view leave no widget records: 301 profiles give fewer than 30. The long name
    // sorts before the hosts and is therefore in view, and its row must end within the window.
    EXPECT_LT(app.labels(Role::ListItem).size(), 30);
    EXPECT_LE(app.get(list.profiles.back().name + ", h").rect.right, app.window().size().width);

    app.type("host 2");
    // The search matches host 200 to host 299 and selects the first, so 20 steps lead to host 220.
    // Equal rectangles below mean that no part of the row is clipped.
    for (int step = 0; step < 20; ++step) app.press(Key::Down);
    const ui::WidgetRecord chosen = app.get("host 220, h");
    EXPECT_TRUE(chosen.selected);
    EXPECT_EQ(chosen.visible, chosen.rect);

    context_choice(app, "host 220, h", {"Move to", "zz"});
    // Escape clears the search and brings the whole list back, with the moved profile in zz below
    // the other hosts. The list has to scroll to the chosen row again.
    app.press(Key::Escape);
    EXPECT_TRUE(app.get("host 220, h").selected);
    EXPECT_FALSE(app.get("host 220, h").visible.empty());
}

TEST(ConnectionsScreen, TheListLiesOverNothingInAShortWindow) {
    const HomeWithProfiles home;
    TestApp app(home);
    app.click("Connect without a profile");
    for (const float height : {420.0F, 300.0F, 220.0F}) {
        app.resize({900, height});
        const ui::Rect buttons = app.get("New...").visible;
        std::vector<std::string> above = app.labels(Role::ListItem);
        above.emplace_back(SEARCH);
        for (const std::string& widget : above)
            EXPECT_TRUE(app.get(widget).visible.intersection(buttons).empty()) << widget << " at " << height;
    }
    app.click("New...");
    EXPECT_TRUE(app.find({"Save", Role::Button})) << app.describe_window();
}

}  // namespace
}  // namespace brisvane::app

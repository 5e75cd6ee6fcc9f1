/*
 * Treats folders as slash-separated paths and checks how they are cleaned, tidied, renamed, sorted
 * into a tree and searched. A folder exists when it is listed, has settings, holds a profile or
 * lies above one that does, so the explicit list keeps just what nothing else implies. Tree nodes
 * and search results refer to profiles by their position in the list, whereas the find functions
 * return pointers into it.
 */
#include "brisvane/config/folders.hpp"

#include "brisvane/config/folder_tree.hpp"
#include "brisvane/config/profile.hpp"
#include "support.hpp"

namespace brisvane::config {
namespace {

using Positions = std::vector<std::size_t>;

TEST(Folders, CleansWhatTheUserTypes) {
    EXPECT_EQ(normalize_folder_path(" Work /\u3000Servers//prod "), "Work/Servers/prod");
    EXPECT_EQ(normalize_folder_path("/ /"), std::nullopt);
    EXPECT_EQ(check_folder_name("  Lab\u00A0"), "Lab");
    // A zero width space is not trimmed like the no-break space above; it makes the name invalid.
    for (const char* name : {"a/b", " ", "a\u200B"}) EXPECT_EQ(check_folder_name(name), std::nullopt);
}

// `a` goes because `a/b` implies it, `x` because of the profile in `x/y`, and `s` because it has
// settings. `xy` stays, since sharing letters with `x` does not put it inside. The order and
// collapsed lists lose duplicates and folders that do not exist. add_folder does not clean its
// input: `x/` is taken as a different path from `x`.
TEST(Folders, TidyingKeepsOnlyWhatNothingImplies) {
    ProfileList list{
        .folders = {"a", "a/b", "a", "x", "s", "a/b", "xy"},
        .folder_order = {"gone", "x", "a", "x"},
        .collapsed_folders = {"x/y", "x/y/z", "a/b"},
        .folder_settings = {{"s"}},
        .profiles = {profile_in("x/y", "p")},
    };
    tidy_folders(list);
    add_folder(list, "x");
    add_folder(list, "");
    add_folder(list, "x/");
    EXPECT_EQ(list.folders, (Texts{"a/b", "xy", "x/"}));
    EXPECT_EQ(list.folder_order, (Texts{"x", "a"}));
    EXPECT_EQ(list.collapsed_folders, (Texts{"x/y", "a/b"}));
}

TEST(Folders, RenamingAndCopyingTakeEverythingInsideAndNothingBeside) {
    // `ab` and `abc` start with the letter `a` without being inside folder `a`, so a bare prefix
    // comparison would move them too.
    const auto list_in = [](const std::string& root) {
        return ProfileList{{root + "/empty", "ab"},
                           {root},
                           {root + "/x"},
                           {{root + "/x"}},
                           {profile_in(root, "p"), profile_in("abc", "q"), profile_in({}, "r")}};
    };
    ProfileList list = list_in("a");
    EXPECT_EQ(profiles_under_folder(list.profiles, "a", "c/d"), std::vector{profile_in("c/d", "p")});
    EXPECT_EQ(settings_under_folder(list.folder_settings, "a", "c").at(0).folder, "c/x");
    // The old path is passed by way of an entry that the call itself rewrites, so renaming must
    // not rely on that entry once it has changed.
    rename_folder(list, list.folder_order[0], "b/c");
    EXPECT_EQ(list, list_in("b/c"));
}

TEST(Folders, OpeningAFolderOpensThoseAboveIt) {
    ProfileList list{.collapsed_folders = {"a", "a/b", "a/b/c", "a/b/c/d", "a/bc"}};
    drop_collapsed_folder(list, "a/b/c");
    EXPECT_EQ(list.collapsed_folders, (Texts{"a/b/c/d", "a/bc"}));
}

// Settings imply their folder, so `t` leaves the explicit list when it gets some and returns when
// they become empty; otherwise the folder would vanish. A second call replaces the first entry.
TEST(Folders, EmptySettingsGoButTheirFolderStays) {
    ProfileList list{.folders = {"t"}};
    set_folder_settings(list, {"t", "ann"});
    set_folder_settings(list, {"t", "bob"});
    EXPECT_EQ(list, (ProfileList{.folder_settings = {{"t", "bob"}}}));
    set_folder_settings(list, {"t"});
    EXPECT_EQ(list, (ProfileList{.folders = {"t"}}));
}

// Arranged folders come first among their siblings, the others follow by name regardless of case.
// `Alpha` and `alpha` are still two folders, and `alpha//x` lands in `alpha/x`.
TEST(FolderTree, OrdersByArrangementThenByName) {
    const ProfileList list{
        .folders = {"alpha", "Émile", "éa", "zeta/b", "zeta/c"},
        .folder_order = {"zeta/c", "zeta"},
        .folder_settings = {{"Alpha"}},
        .profiles = {profile_in("alpha//x", "web"), profile_in({}, "top"), profile_in("alpha/x", "Web"),
                     profile_in("alpha/x", "db")},
    };
    EXPECT_EQ(build_folder_tree(list),
              (Texts{"zeta", "zeta/c", "zeta/b", "Alpha", "alpha", "alpha/x", "éa", "Émile"}));
    const FolderTreeNode root = make_folder_tree(list);
    EXPECT_EQ(root.profiles, Positions{1});
    // `web` and `Web` tie when case is ignored and keep their list order, 0 before 2.
    EXPECT_EQ(find_folder_node(root, "alpha/x")->profiles, (Positions{3, 0, 2}));
    EXPECT_EQ(find_folder_node(root, "Alpha/x"), nullptr);

    // Half a million levels; the tree is cut at MAX_FOLDER_LEVELS, with one node per level.
    std::string bottomless;
    while (bottomless.size() < 1'000'000) bottomless += "a/";
    EXPECT_EQ(build_folder_tree({{bottomless}}).size(), MAX_FOLDER_LEVELS);
}

TEST(Profiles, APathMustNameExactlyOne) {
    const std::vector profiles{profile_in({}, "Web"), profile_in("x", "Web"), profile_in("prod", "db"),
                               profile_in({}, "prod/db")};
    EXPECT_EQ(find_profile_by_path(profiles, "Web"), profiles.data());
    EXPECT_EQ(find_profile_by_path(profiles, "x/Web"), &profiles[1]);
    EXPECT_EQ(find_profile_by_path(profiles, "web"), nullptr);
    // Both `db` in folder `prod` and the folderless profile called `prod/db` fit, so neither is
    // chosen. find_profile takes the folder separately and can tell them apart.
    EXPECT_EQ(find_profile_by_path(profiles, "prod/db"), nullptr);
    EXPECT_EQ(find_profile(profiles, "prod", "db"), &profiles[2]);
    EXPECT_EQ(find_profile(profiles, std::nullopt, "db"), nullptr);
}

TEST(Profiles, TakeDefaultsFromTheirOwnFolderOnly) {
    const std::vector<FolderSettings> settings{{"a", "admin", {"key"}, Background{}}};
    StoredProfile profile = profile_in("a", "p");
    profile.user = "root";
    const StoredProfile completed = profile_with_folder_defaults(settings, profile);
    EXPECT_EQ(completed.user, "root");
    EXPECT_EQ(completed.identity_files, std::vector<Path>{"key"});
    EXPECT_EQ(profile_background(settings, profile), &*settings[0].background);
    // The completed profile carries its own background, so the pointer leads into it and no longer
    // into the settings.
    EXPECT_EQ(profile_background(settings, completed), &*completed.background);

    const StoredProfile below = profile_in("a/b", "p");
    EXPECT_EQ(profile_with_folder_defaults(settings, below), below);
    EXPECT_EQ(profile_background(settings, below), nullptr);
}

TEST(Profiles, SearchGroupsByFolderAndRanksByName) {
    const std::vector profiles{
        profile_in("z/y", "WEB"),    profile_in("Z", "my-web"),  profile_in("z y", "x", "Web"),
        profile_in({}, "webserver"), profile_in("Wéb/web", "a"), profile_in({}, "other"),
    };
    // Folders are compared level by level: `z/y` precedes `z y` because `z` sorts before `z y`,
    // although a space sorts before a slash.
    EXPECT_EQ(search_profiles(profiles, " "), (Positions{5, 3, 4, 1, 0, 2}));
    EXPECT_EQ(search_profiles(profiles, "ÉB/W"), Positions{4});
    // Best match first: the whole name (0), the whole host (2), the start of a name (3), inside a
    // name (1), then just the folder (4).
    EXPECT_EQ(search_profiles_by_rank(profiles, " WEB "), (Positions{0, 2, 3, 1, 4}));
}

}  // namespace
}  // namespace brisvane::config

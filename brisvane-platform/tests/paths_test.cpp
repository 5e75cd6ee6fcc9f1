/*
 * Checks path decisions made on text alone, then the expansion of `~`, whose result must stay
 * within the home folder.
 */
#include "brisvane/platform/paths.hpp"

#include <gtest/gtest.h>

#include "brisvane/platform/user_folders.hpp"

namespace brisvane::platform {
namespace {

TEST(Paths, TellsNetworkPathsFromLocalOnes) {
    for (const char* path : {R"(\\server\share)", "//server", R"(/\x)", R"(\??\C:)", R"(\\.\pipe\x)"}) {
        EXPECT_TRUE(is_network_path(path)) << path;
    }
    for (const char* path : {"", "\\", R"(\a)", R"(C:\\x)", "a//b"})
        EXPECT_FALSE(is_network_path(path)) << path;
}

TEST(Paths, ComparesComponents) {
    EXPECT_TRUE(same_path("/a//b/./c/", "/a/b/c"));
    EXPECT_FALSE(same_path("/a/b", "/a/B"));
    // `..` is not folded, since behind a link it may lead elsewhere.
    EXPECT_FALSE(same_path("/a/b/../b", "/a/b"));
    EXPECT_FALSE(same_path("//a/b", "/a/b"));
    EXPECT_FALSE(same_path("a", "/a"));
    EXPECT_TRUE(is_within("/a/b/c", "/a/b/"));
    // Whole components are compared, so `bc` does not lie within `b`.
    EXPECT_FALSE(is_within("/a/bc", "/a/b"));
    EXPECT_FALSE(is_within("/a", "/a/b"));
}

TEST(Paths, ExpandsHomeWithoutEverLeavingIt) {
    const Path home = home_dir().value();
    EXPECT_EQ(expand_home_path("~"), home);
    EXPECT_EQ(expand_home_path("~/.ssh/id"), home / ".ssh" / "id");
    EXPECT_EQ(expand_home_path(R"(~\.ssh\id)"), home / ".ssh" / "id");
    for (const char* path : {"~user/id", "a/~/id", ""}) EXPECT_EQ(expand_home_path(path), path);
    // Joined as they stand, the rests after `~/` could replace the home folder, because appending
    // an absolute path discards the left side.
    for (const char* path : {"~//server/share", R"(~/\\server\share)", R"(~\D:\key)"}) {
        EXPECT_TRUE(is_within(expand_home_path(path), home)) << path;
    }
}

}  // namespace
}  // namespace brisvane::platform

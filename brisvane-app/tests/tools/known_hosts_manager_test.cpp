/*
 * Checks the known hosts window against two files: the program's own, whose entries can be
 * deleted, and the user's, which is only shown. The fixture writes both files and then opens the
 * window, so each test begins with the list on screen. Deleting takes two clicks on a button named
 * Delete, one on the row and one in the question that follows, and the tests compare the file's
 * text before and after.
 */
#include <gtest/gtest.h>

#include "test_app.hpp"

namespace brisvane::app {
namespace {

/// Of "[vault.example]:2222".
constexpr const char* HASHED_NAME = "|1|AAECAwQFBgcICQoLDA0ODxAREhM=|Gjqz9+dYt8qFvpnHQW3H5xPseyM=";

// Every line carries the same key, so lines differ only in what stands before it: names, a hashed
// name, or a marker such as "@revoked " and a name.
std::string line_for(std::string hosts) {
    return std::move(hosts) +
           " ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIAABAgMEBQYHCAkKCwwNDg8QERITFBUWFxgZGhscHR4f\n";
}

class KnownHostsManagerTest : public ::testing::Test {
protected:
    KnownHostsManagerTest() {
        testing::write_file(own_file, line_for("alpha.example,10.0.0.1") + line_for(HASHED_NAME) +
                                          line_for("@revoked old.example"));
        testing::write_file(home.user_known_hosts(),
                            line_for("@cert-authority *.corp") + "odd.example ssh-rsa AAAA\n");
        app.choose("Tools(T)", "Known hosts...");
    }

    const TestHome home;
    const Path own_file = home.config_dir() / "known_hosts";
    TestApp app{home};
};

TEST_F(KnownHostsManagerTest, ListsAllFilesAndOffersToDeleteFromItsOwn) {
    for (const char* text :
         {"alpha.example, 10.0.0.1", "(hashed host name)", "revoked", "certificate authority",
          "(unreadable key)", "(read only, not changed by brisvane)"}) {
        EXPECT_TRUE(app.shows(text)) << text;
    }
    // Indexes count from 0, so 2 is the third and last entry of the program's own file. The two
    // entries of the user's file get no button.
    EXPECT_TRUE(app.find({"Delete", 2}));
    EXPECT_FALSE(app.find({"Delete", 3}));
    app.press(ui::Key::Escape);
    EXPECT_FALSE(app.window_state().dialog);
}

TEST_F(KnownHostsManagerTest, FindsAHashedHostAndDeletesItOnceConfirmed) {
    const std::string before = testing::read_file(own_file);
    app.type("Vault.example:2222");
    EXPECT_FALSE(app.shows("alpha.example"));
    // This comes from the user's file, as the hashed entry is still listed and can be deleted
    // below.
    EXPECT_TRUE(app.shows("No entries."));
    app.click("Delete");
    app.press(ui::Key::Escape);
    EXPECT_EQ(testing::read_file(own_file), before);

    app.click("Delete");
    EXPECT_TRUE(app.shows("Delete this host key?"));
    app.click("Delete");
    EXPECT_EQ(testing::read_file(own_file),
              line_for("alpha.example,10.0.0.1") + line_for("@revoked old.example"));
    EXPECT_EQ(app.get("Search").value, "Vault.example:2222");
    // The search text outlives the deletion, and no remaining entry matches it.
    EXPECT_FALSE(app.find("Delete"));
}

TEST_F(KnownHostsManagerTest, LeavesALineAloneThatChangedSinceItWasListed) {
    app.click({"Delete", 2});
    EXPECT_TRUE(app.shows("Remove the revocation of this key?"));
    // Again three lines, so the listed third line still exists but now holds another host. Going
    // by line number alone would delete new.example.
    const std::string changed = line_for("a") + line_for("b") + line_for("new.example");
    testing::write_file(own_file, changed);
    app.click("Delete");
    EXPECT_TRUE(app.shows("changed since it was listed"));
    EXPECT_TRUE(app.shows("new.example"));
    EXPECT_EQ(testing::read_file(own_file), changed);

    // The first click asks about an entry of the list as read again, the second confirms, and the
    // old message goes.
    app.click("Delete");
    app.click("Delete");
    EXPECT_FALSE(app.shows("changed since it was listed"));
}

TEST_F(KnownHostsManagerTest, SaysWhyItCannotOpenWithoutAConfigurationFolder) {
    app.click("Close");
    app.state().known_hosts_files.reset();
    app.choose("Tools(T)", "Known hosts...");
    EXPECT_TRUE(app.shows(describe(config::ConfigError{config::ConfigError::NoConfigDir{}})));
}

}  // namespace
}  // namespace brisvane::app

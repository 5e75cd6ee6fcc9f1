/*
 * Drives the key generation dialog inside a whole application, by menu entries, field labels and
 * keys, and checks both what the window shows and what ends up on disk. Each test makes a TestHome
 * first and a TestApp on it second, so that the app is destroyed while its folder is still there.
 * The tests follow the dialog from the proposed path through its checks and the worker to the
 * saved pair, with an exit on the way in the last one.
 */
#include <gtest/gtest.h>

#include "test_app.hpp"

namespace brisvane::app {
namespace {

constexpr const char* PATH_FIELD = "Private key file";

void open_dialog(TestApp& app) {
    app.choose("Tools(T)", "Generate key pair...");
}

TEST(KeygenDialog, SavesAnEncryptedPairAndCopiesItsPublicKey) {
    const TestHome home;
    TestApp app(home);
    open_dialog(app);
    app.file_dialogs.will_pick(home / "鍵");
    app.click("Browse...");
    app.fill("Comment", "ana@desk");
    app.fill("Passphrase", "correct horse");
    // The tab moves on to the repeated passphrase, and the newline there starts the generation
    // without a click on Generate.
    app.type("\tcorrect horse\n");
    ASSERT_TRUE(app.wait_for("The key pair was saved."));
    EXPECT_FALSE(app.shows("not encrypted"));

    app.click("Copy public key");
    EXPECT_TRUE(app.shows("Copied."));
    const std::string line = app.desktop().clipboard();
    EXPECT_TRUE(line.starts_with("ecdsa-sha2-nistp384 ") && line.ends_with(" ana@desk")) << line;
    // The clipboard holds the line without the newline that ends it in the file.
    EXPECT_EQ(testing::read_file(home / "鍵.pub"), line + "\n");
    EXPECT_TRUE(testing::read_file(home / "鍵").contains("OPENSSH PRIVATE KEY"));
    app.click("Close");
    EXPECT_FALSE(app.window_state().dialog);
}

TEST(KeygenDialog, ProposesAPathForTheKeyTypeUntilTheUserChangesIt) {
    const TestHome home;
    TestApp app(home);
    open_dialog(app);
    EXPECT_TRUE(app.get(PATH_FIELD).value.ends_with("id_ecdsa"));
    app.choose("Key type", "Ed25519");
    EXPECT_TRUE(app.get(PATH_FIELD).value.ends_with("id_ed25519"));
    EXPECT_FALSE(app.shows("outside your user profile"));

    // A path that was typed in stays when the key type changes, where a proposed one is replaced.
    app.fill(PATH_FIELD, "//server/share/key");
    app.choose("Key type", "RSA 3072 bits");
    EXPECT_EQ(app.get(PATH_FIELD).value, "//server/share/key");
    EXPECT_TRUE(app.shows("outside your user profile"));
    app.click("Browse...");
    EXPECT_EQ(app.file_dialogs.requests.at(0).start, std::nullopt);
    app.press(ui::Key::Escape);
    EXPECT_FALSE(app.window_state().dialog);
}

TEST(KeygenDialog, TellsWhatIsWrongAndKeepsWhatWasTyped) {
    const TestHome home;
    testing::write_file(home / "taken.pub", "mine");
    TestApp app(home);
    open_dialog(app);
    app.fill("Passphrase", "one");
    // Each path gets past the check that stopped the one before it. For "taken" only the .pub file
    // exists, which is enough to refuse. The last path is free, so what remains is the passphrase
    // "one" against a repetition that is still empty.
    const std::pair<std::string, const char*> refusals[] = {
        {" ", "enter where to save the private key"},
        {"key", "must be given with its full path"},
        {display_path(home / "taken"), "taken.pub already exists"},
        {display_path(home / "key"), "the two passphrases are not the same"},
    };
    for (const auto& [path, message] : refusals) {
        app.fill(PATH_FIELD, path);
        // Measured before the click, so that a message that pushes the button away is noticed.
        const ui::Rect generate = app.get("Generate").rect;
        app.click("Generate");
        EXPECT_TRUE(app.shows(message)) << app.describe_window();
        EXPECT_EQ(app.get(PATH_FIELD).value, path);
        EXPECT_EQ(app.get("Generate").rect, generate) << message;
    }
    EXPECT_EQ(testing::read_file(home / "taken.pub"), "mine");

    // This passes the checks and fails on the worker, which costs the passphrases.
    app.fill("Same passphrase again", "one");
    app.fill(PATH_FIELD, display_path(home / "no" / "such" / "key"));
    app.click("Generate");
    EXPECT_FALSE(app.shows("not the same"));
    app.fill(PATH_FIELD, display_path(home / "key"));
    app.click("Generate");
    // Nothing was typed into the passphrase fields since the failure, so this message shows that
    // they were emptied.
    EXPECT_TRUE(app.shows("enter a passphrase"));

    const ui::Rect check_box = app.get("Save without a passphrase").rect;
    app.click("Save without a passphrase");
    EXPECT_FALSE(app.find("Same passphrase again"));
    EXPECT_EQ(app.get("Save without a passphrase").rect, check_box);
    app.click("Generate");
    EXPECT_TRUE(app.wait_for("The private key is not encrypted."));
}

TEST(KeygenDialog, FinishesAPairThatIsUnderWayAtExit) {
    const TestHome home;
    {
        TestApp app(home);
        open_dialog(app);
        app.choose("Key type", "RSA 3072 bits");
        app.fill(PATH_FIELD, display_path(home / "key"));
        app.click("Save without a passphrase");
        // Nothing waits for the pair here. The app is destroyed at the closing brace, and both
        // files must be complete once its destructor returns.
        app.click("Generate");
    }
    EXPECT_TRUE(testing::read_file(home / "key").ends_with("-----END OPENSSH PRIVATE KEY-----\n"));
    EXPECT_TRUE(testing::read_file(home / "key.pub").starts_with("ssh-rsa "));
}

}  // namespace
}  // namespace brisvane::app

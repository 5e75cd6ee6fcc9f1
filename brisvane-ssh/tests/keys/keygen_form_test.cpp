/*
 * Checks the answers a user gives when asking for a new key: where to save it, its comment and the
 * repeated passphrase. The checks take plain values and share no state, so each test compares an
 * accepted value or the exact refusal text. The path checks also depend on the machine, through a
 * temporary folder and the home folder.
 */
#include "brisvane/ssh/keys/keygen_form.hpp"

#include "brisvane/platform/user_folders.hpp"
#include "keys/key_folder.hpp"

namespace brisvane::ssh {
namespace {

TEST(KeygenForm, ChecksThePath) {
    const KeyFolder folder;
    // Just the public half exists, so refusing "taken" shows that the ".pub" name is checked too.
    testing::write_file(folder / "taken.pub", "");
    const std::pair<Path, std::string> cases[] = {
        {folder / "free", "ok"},
        {"  ", "enter where to save the private key"},
        {folder.path().root_path(), "enter where to save the private key"},
        {"keys/id", "the file must be given with its full path"},
        {"//server/share/id", "the file must be on this computer, not a network path"},
        {folder / "id.", "this file name cannot be used: the name ends with a dot or a space"},
        {folder / "taken", display_path(folder / "taken.pub") + " already exists; choose another file name"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(outcome_text(check_key_path(path)), expected);
    EXPECT_EQ(check_key_path("~/no such key").value(), platform::home_dir().value() / "no such key");
}

TEST(KeygenForm, WarnsOutsideTheHomeFolder) {
    const Path home = platform::home_dir().value();
    EXPECT_FALSE(is_outside_user_profile(default_key_path(KeygenKeyType::Rsa4096).value()));
    EXPECT_FALSE(is_outside_user_profile("~/not/yet/there"));
    // The first two begin with the home folder's text without lying in it: for /home/me they are
    // /home/me/../id and /home/me2/id.
    for (const Path& path :
         {home / ".." / "id", (Path(home) += "2") / "id", Path("//server/share/id"), Path("id")}) {
        EXPECT_TRUE(is_outside_user_profile(path)) << display_path(path);
    }
}

TEST(KeygenForm, ChecksTheCommentAndThePassphrases) {
    std::string longest = "\u00a0\u202f\u2065";
    // Three characters plus 253 keys make 256. Each key takes four bytes in UTF-8, so the limit
    // counts characters, not bytes.
    for (int count = 3; count < 256; ++count) longest += "🔑";
    EXPECT_TRUE(check_key_comment(longest));
    EXPECT_EQ(outcome_text(check_key_comment(longest + "a")), "the comment is longer than 256 characters");
    for (const char* hidden : {"\t", "\u00ad", "\u200b", "\u200f", "\u2029", "\u2064", "\ufeff"}) {
        EXPECT_FALSE(check_key_comment(hidden)) << quote(hidden);
    }

    EXPECT_EQ(check_passphrase_repeat(Secret("a"), Secret("a")).value().expose(), "a");
    EXPECT_EQ(outcome_text(check_passphrase_repeat(Secret(), Secret("a"))),
              "the two passphrases are not the same");
    EXPECT_EQ(outcome_text(check_passphrase_repeat(Secret(), Secret())),
              "enter a passphrase, or choose to save the private key without one");
}

}  // namespace
}  // namespace brisvane::ssh

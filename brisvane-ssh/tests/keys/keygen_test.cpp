/*
 * Generates real key pairs and has OpenSSH judge them: each pair is loaded back, used for a login
 * to a test server, then handed to ssh-keygen to sign with and to print. The second test sends
 * requests that must fail and compares the messages. It ends by listing the one folder that all
 * its requests shared, so that check has to stay last.
 */
#include "brisvane/ssh/keys/keygen.hpp"

#include "brisvane/platform/file_system.hpp"
#include "keys/key_login.hpp"

namespace brisvane::ssh {
namespace {

TEST(Keygen, WritesPairsThatOpenSshUses) {
    using enum KeygenKeyType;
    testing::SshServer server;
    for (const auto& [type, bits, encrypted] : {std::tuple{Ed25519, "256", true},
                                                {EcdsaP256, "256", false},
                                                {EcdsaP384, "384", false},
                                                {EcdsaP521, "521", false},
                                                {Rsa3072, "3072", true},
                                                {Rsa4096, "4096", false}}) {
        const KeyFolder folder;
        // The folder "new" does not exist yet, so generation has to create it. The suffix ".pub"
        // is added after ".key" and does not replace it.
        KeygenRequest request{folder / "new" / "id.key", "私 at home", std::nullopt, type};
        if (encrypted) request.passphrase = Secret(KEY_PASSPHRASE);
        const auto made = generate_private_key(request);
        ASSERT_EQ(outcome_text(made), "ok");
        EXPECT_EQ(made->encrypted, encrypted);
        EXPECT_EQ(testing::read_file(folder / "new" / "id.key.pub"), made->public_key_line + "\n");

        const auto loaded = load_private_key_file(made->private_key_file);
        ASSERT_EQ(outcome_text(unlocked(loaded)), "ok");
        EXPECT_EQ(std::holds_alternative<EncryptedKey>(*loaded), encrypted);
        server.authorize(made->public_key_line);
        EXPECT_EQ(login_with_key(server, made->private_key_file), "ok");

        // The copy has the mode that ssh-keygen insists on, which a Windows program cannot set.
        folder.run(R"(cat new/id.key > copy; ssh-keygen -p -P "$P" -N '' -f copy
                      echo text | ssh-keygen -Y sign -n test -f copy > signature
                      echo text | ssh-keygen -Y check-novalidate -n test -s signature)");
        // This line is derived from the private key alone, so the comment must be stored in that
        // file as well.
        EXPECT_EQ(folder.run("ssh-keygen -yf copy"), made->public_key_line + "\n");
        EXPECT_TRUE(
            folder.run("ssh-keygen -lf new/id.key.pub").starts_with(bits + (" " + made->fingerprint)));
    }
}

TEST(Keygen, ReplacesNothingAndLeavesNothingBehind) {
    const KeyFolder folder;
    const auto generate = [&](const Path& name, std::string comment = {},
                              std::optional<Secret> passphrase = {}) {
        // The key type keeps its default. Leaving the passphrase out asks for an unencrypted key,
        // while an empty Secret is refused.
        return outcome_text(generate_private_key({folder / name, std::move(comment), std::move(passphrase)}));
    };
    folder.run("echo mine > a; echo mine > b.pub; mkdir -m 770 shared");

    EXPECT_EQ(generate("a"), display_path(folder / "a") + " already exists; choose another file name");
    EXPECT_EQ(generate("b"), display_path(folder / "b.pub") + " already exists; choose another file name");
    EXPECT_EQ(generate("c", "", Secret()),
              "the passphrase is empty; choose to save the key without one instead");
    for (const char* comment : {"a\nssh-rsa AAAA", "\u0085", "\u2028"}) {
        EXPECT_EQ(generate("c", comment), "the comment cannot contain line breaks or control characters");
    }
    // Two levels are missing here. One missing folder gets created, as "new" was above, but not a
    // chain of them.
    const Path deep = Path("two") / "deep";
    EXPECT_TRUE(generate(deep / "c").starts_with("cannot write " + display_path(folder / deep) + ": "));

    // The longest name there is: only the public file's is too long.
    const std::string longest(255, 'k');
    EXPECT_TRUE(generate(longest).starts_with("cannot write " + display_path(folder / longest)));

    // Mode 770 lets the group swap files in the folder. The case runs only where a mode is
    // reported.
    if (platform::metadata(folder.path())->mode != 0) {
        EXPECT_EQ(generate("shared/c"), display_path(folder / "shared") +
                                            " can be changed by other users, who could replace the keys; "
                                            "choose a directory only you can write to");
    }
    // The old files keep their content and no file was added. For the 255-letter name, the private
    // key must not stay behind when the public name, at 259, fails.
    EXPECT_EQ(folder.run("find . -type f | sort; cat a b.pub"), "./a\n./b.pub\nmine\nmine\n");
}

}  // namespace
}  // namespace brisvane::ssh

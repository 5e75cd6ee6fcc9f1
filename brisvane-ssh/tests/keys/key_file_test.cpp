/*
 * Checks that private keys written by ssh-keygen, openssl and puttygen load, unlock and log in,
 * and that damaged, unsupported or costly ones are refused with the right words. Shell scripts run
 * in a KeyFolder make the files, which are then read through load_private_key_file or passed as
 * text to decode. Loading and unlocking are separate steps: loading yields a plain key or an
 * EncryptedKey, and unlocked applies the passphrase. That is why cost limits can be tested without
 * deriving a key. The PublicKey tests feed hand-built blobs to the parser.
 */
#include <fmt/core.h>

#include "brisvane/base/wire.hpp"
#include "brisvane/platform/file_system.hpp"
#include "keys/containers.hpp"
#include "keys/key_login.hpp"

namespace brisvane::ssh {
namespace {

using testing::read_file;

constexpr std::string_view DAMAGED =
    "k is not a private key in a format brisvane reads (OpenSSH, PEM or PuTTY), or it is damaged";
constexpr std::string_view TOO_EXPENSIVE =
    "k asks for more memory or time to derive its key than brisvane allows";

// The "k" is the name that error messages give the key, so the expected texts need no path.
auto decode(std::string_view text) {
    return decode_private_key(bytes_of(text), "k");
}

std::string replaced(std::string text, std::string_view old_part, std::string_view new_part) {
    // Changes the first occurrence only. If the old part is missing, find gives npos and replace
    // throws, so a test cannot go on with an unchanged key by mistake.
    return text.replace(text.find(old_part), old_part.size(), new_part);
}

/// The armoured key with a change to the bytes inside.
std::string patched(std::string_view text, const std::function<std::string(std::string)>& change) {
    // Works on the decoded bytes and armours them again, so the wrapping stays valid and the
    // reader gets as far as the changed content.
    const auto block = find_armored_key(split(text, '\n')).value();
    return std::string(armor(block.label, bytes_of(change(std::string(chars_of(block.body))))).expose());
}

/// Has ssh-keygen check a signature, wrapped as one of its signed files.
void expect_signature_verifies(const KeyFolder& folder, const PrivateKey& key, std::string_view algorithm) {
    // What is signed and what is stored differ. The signature covers the prefix, the namespace
    // "test", an empty reserved field, the hash name and the hash of the message. The file has a
    // version and the public key instead of the message hash, and ssh-keygen hashes its standard
    // input itself.
    Bytes signed_data = to_bytes("SSHSIG");
    ByteWriter(signed_data)
        .string("test")
        .string("")
        .string("sha256")
        .blob(hash("SHA256", bytes_of("message")));
    Bytes file = to_bytes("SSHSIG");
    ByteWriter(file).u32(1).blob(key.public_key().blob()).string("test").string("").string("sha256");
    ByteWriter(file).blob(key.sign(algorithm, signed_data).value());
    testing::write_file(folder / "signature", armor("SSH SIGNATURE", file).expose());
    // The namespace after -n has to equal the one in both blobs. printf adds no newline, which
    // would change the hash.
    folder.run("printf message | ssh-keygen -Y check-novalidate -n test -s signature");
}

class EveryContainer : public ::testing::TestWithParam<const char*> {};

// Files named "plain-*" and "locked-*" all hold the key of "key.pub".
TEST_P(EveryContainer, HoldsAKeyThatLogsIn) {
    const KeyFolder folder;
    // Descriptor 3 keeps the real output while the tools' chatter is discarded, so only the final
    // ls reaches `names`. ssh-keygen -p rewrites a file in place, hence the copies first. The
    // passphrase file has no newline at its end. The "notepad" files get a byte order mark and
    // CRLF line ends. Literal braces are doubled because fmt::format fills in the key type.
    const std::string names = folder.run(fmt::format(R"(
        exec 3>&1 >/dev/null
        printf %s "$P" > phrase
        case {0} in
            ed25519) ssh-keygen -t ed25519 -N '' -f key ;;
            *) ssh-keygen -t {0} -N '' -m PEM -f key
               cp key plain-pem
               cp key locked-pem; ssh-keygen -p -N "$P" -m PEM -f locked-pem
               openssl pkey -in key -traditional -des3 -passout file:phrase -out locked-pem-des3
               openssl pkey -in key -traditional -aes256 -passout file:phrase -out locked-pem-aes256
               openssl pkey -in key -text -out plain-pkcs8
               pkcs8() {{ openssl pkcs8 -topk8 -in key -passout file:phrase -out "$@"; }}
               pkcs8 locked-pkcs8
               pkcs8 locked-pkcs8-sha1 -v2 aes-192-cbc -v2prf hmacWithSHA1
               pkcs8 locked-pkcs8-des3 -v2 des3 -v2prf hmacWithSHA512
               pkcs8 locked-pkcs8-scrypt -v2 aes-128-cbc -scrypt -scrypt_N 1024 -scrypt_p 2
               pkcs8 locked-pkcs12 -v1 PBE-SHA1-3DES ;;
        esac
        cp key plain-openssh; ssh-keygen -p -N '' -f plain-openssh
        cp key locked-openssh; ssh-keygen -p -N "$P" -a 2 -f locked-openssh
        ppk() {{ puttygen key -C ' a comment ' -o "$@"; }}
        ppk plain-ppk2 --ppk-param version=2
        ppk plain-ppk3
        ppk locked-ppk2 -P --new-passphrase phrase --ppk-param version=2
        for kdf in argon2id argon2i argon2d; do
            ppk locked-$kdf -P --new-passphrase phrase --ppk-param kdf=$kdf,memory=64,passes=2,parallelism=2
        done
        for file in plain-openssh plain-ppk3; do
            (printf '\357\273\277'; sed 's/$/\r/' $file) > $file-notepad
        done
        ls -d plain-* locked-* >&3)",
                                                     GetParam()));
    const PublicKey expected = folder.public_key("key.pub");
    testing::SshServer server;
    server.authorize(expected.to_text());
    // Guards against a script that stopped early, which would leave the loop little to check. An
    // ed25519 key gives exactly 10 files: two from ssh-keygen, six from puttygen and two "notepad"
    // copies. The other types add ten more.
    ASSERT_GE(split_words(names).size(), 10U);
    for (const std::string_view name : split_words(names)) {
        SCOPED_TRACE(name);
        const auto loaded = load_private_key_file(folder / name);
        const auto key = unlocked(loaded);
        ASSERT_EQ(outcome_text(key), "ok");
        EXPECT_EQ(key->public_key(), expected);
        EXPECT_EQ(login_with_key(server, folder / name), "ok");
        // The file name says whether the key is encrypted. A locked file that loaded as a plain
        // key would mean that its encryption went unnoticed.
        ASSERT_EQ(std::holds_alternative<EncryptedKey>(*loaded), name.starts_with("locked"));
        if (name.starts_with("plain")) continue;
        // The same loaded key is tried again with other passphrases. A wrong one must be reported
        // as wrong and not as damage to the file.
        for (const char* wrong : {"", "pass phrase"}) {
            EXPECT_EQ(outcome_text(unlocked(loaded, wrong)),
                      "wrong passphrase for " + display_path(folder / name));
        }
    }

    const PrivateKey key = unlocked(load_private_key_file(folder / "key")).value();
    // ssh-keygen -l prints the size first and the fingerprint second.
    EXPECT_EQ(key.public_key().fingerprint(), split_words(folder.run("ssh-keygen -lf key.pub")).at(1));
    // Refused for all three key types, RSA included: "ssh-rsa" as a signature algorithm means
    // SHA-1.
    EXPECT_FALSE(key.sign("ssh-rsa", {}));
    // An RSA key signs under two algorithm names that differ from its type. The other keys sign
    // only under the name of their type.
    if (expected.type() == "ssh-rsa") {
        expect_signature_verifies(folder, key, "rsa-sha2-256");
        expect_signature_verifies(folder, key, "rsa-sha2-512");
    } else {
        EXPECT_FALSE(key.sign("rsa-sha2-256", {}));
        expect_signature_verifies(folder, key, expected.type());
    }
}

INSTANTIATE_TEST_SUITE_P(KeyFile, EveryContainer, ::testing::Values("ed25519", "ecdsa", "rsa"));

TEST(KeyFile, ReadsEveryCipherOfOpenSsh) {
    const KeyFolder folder;
    // Each cipher's name is also the name of its key file. One derivation round keeps the many
    // unlocks below quick.
    const std::string ciphers = folder.run(R"(
        for cipher in $(ssh -Q cipher); do ssh-keygen -q -t ed25519 -N "$P" -a 1 -Z $cipher -f $cipher; done
        ssh -Q cipher)");
    // Shows that the list was really produced; with an empty one the loop would pass without
    // checking a key.
    ASSERT_TRUE(ciphers.contains("chacha20"));
    for (const std::string_view cipher : split_words(ciphers)) {
        SCOPED_TRACE(cipher);
        const auto loaded = decode(read_file(folder / cipher));
        ASSERT_EQ(outcome_text(unlocked(loaded)), "ok");
        EXPECT_EQ(unlocked(loaded)->public_key(), folder.public_key(std::string(cipher) + ".pub"));
        EXPECT_EQ(outcome_text(unlocked(loaded, "wrong")), "wrong passphrase for k");
    }
}

TEST(KeyFile, ReadsWhatOnlyOpenSslWrites) {
    const KeyFolder folder;
    // The first EC file has a parameter block ahead of the key, which the reader must step over.
    // The variants store the public point compressed, leave it out so that it must be computed
    // from the private number, or spell out the curve instead of naming it. All of them hold one
    // key, so they share ec.pub.
    folder.run(R"(
        openssl genpkey -algorithm ed25519 -aes256 -pass "pass:$P" -out ed25519
        openssl pkey -in ed25519 -passin "pass:$P" -pubout -outform DER -out ed25519.der
        openssl ecparam -name secp521r1 -genkey -out after-parameters
        ssh-keygen -yf after-parameters > ec.pub
        openssl ec -in after-parameters -conv_form compressed -out compressed
        openssl ec -in after-parameters -no_public -out no-public
        openssl ec -in after-parameters -param_enc explicit -out explicit)");
    for (const char* name : {"after-parameters", "compressed", "no-public", "explicit"}) {
        const auto key = unlocked(load_private_key_file(folder / name));
        ASSERT_EQ(outcome_text(key), "ok");
        EXPECT_EQ(key->public_key(), folder.public_key("ec.pub")) << name;
    }

    const PrivateKey ed25519 = unlocked(load_private_key_file(folder / "ed25519")).value();
    // Both encodings end in the same 32 raw bytes of the public key, so openssl's own export can
    // vouch for the result.
    EXPECT_TRUE(read_file(folder / "ed25519.der").ends_with(chars_of(ed25519.public_key().blob().last(32))));

    testing::SshServer server;
    server.authorize(ed25519.public_key().to_text());
    server.authorize(folder.public_key("ec.pub").to_text());
    // Logging in proves more than the comparison above, which a wrong private part could pass if
    // the public part was read from the file.
    for (const char* name : {"ed25519", "compressed", "explicit"})
        EXPECT_EQ(login_with_key(server, folder / name), "ok");
}

TEST(KeyFile, NamesWhatItDoesNotSupport) {
    const KeyFolder folder;
    folder.run(R"(
        openssl genpkey -algorithm ed448 -out ed448
        openssl ecparam -name secp256k1 -genkey -out koblitz
        openssl genrsa -out small 768
        openssl pkey -in koblitz -traditional -camellia128 -passout pass:secret -out camellia
        openssl pkcs8 -topk8 -in ed448 -v2 aria-128-cbc -passout pass:secret -out aria
        echo secret > phrase
        puttygen -q -t dsa -b 1024 --new-passphrase phrase --ppk-param passes=1 -o dsa.ppk
        puttygen dsa.ppk --old-passphrase phrase -O private-openssh -o dsa.pem
        puttygen dsa.ppk --old-passphrase phrase -O private-openssh-new -o dsa.openssh
        puttygen -q -t ed25519 --new-passphrase phrase --ppk-param passes=1 -o ppk)");
    // No passphrase is given here. dsa.ppk is encrypted, yet its type must be refused before
    // anyone is asked to unlock it.
    for (const auto& [name, type] : {std::pair{"ed448", "ED448"},
                                     {"koblitz", "ECDSA (secp256k1)"},
                                     {"small", "ssh-rsa (768 bits)"},
                                     {"dsa.ppk", "ssh-dss"},
                                     {"dsa.pem", "ssh-dss"},
                                     {"dsa.openssh", "ssh-dss"}}) {
        EXPECT_EQ(outcome_text(decode(read_file(folder / name))),
                  fmt::format("k uses an unsupported key type {}", type));
    }
    // The last cipher name contains an escape sequence that would clear a terminal. The expected
    // text lacks the escape character, so a file cannot send control codes through an error
    // message.
    for (const auto& [text, cipher] :
         {std::pair{read_file(folder / "camellia"), "CAMELLIA-128-CBC"},
          {read_file(folder / "aria"), "aria-128-cbc"},
          {replaced(read_file(folder / "ppk"), "aes256-cbc", "\x1b[2Jrot13"), "[2Jrot13"}}) {
        EXPECT_EQ(outcome_text(decode(text)),
                  fmt::format("k is encrypted with {}, which brisvane does not read", cipher));
    }
}

TEST(KeyFile, RefusesCostlyDerivationsBeforeAskingForThePassphrase) {
    const KeyFolder folder;
    folder.run(R"(
        ssh-keygen -q -t ed25519 -N "$P" -a 3 -f bcrypt
        echo secret > phrase
        puttygen -q -t ed25519 --new-passphrase phrase --ppk-param memory=64,passes=1 -o argon2)");

    const auto bcrypt = [&](std::uint32_t rounds) {
        // The round count is directly followed by the number of keys, here 1. Searching for both
        // numbers together makes it unlikely that a stray 3 elsewhere is replaced.
        const auto rounds_and_key_count = [](std::uint32_t value) {
            Bytes bytes;
            ByteWriter(bytes).u32(value).u32(1);
            return std::string(chars_of(bytes));
        };
        return patched(read_file(folder / "bcrypt"), [&](std::string body) {
            return replaced(std::move(body), rounds_and_key_count(3), rounds_and_key_count(rounds));
        });
    };
    // The pattern has to match what puttygen wrote for memory=64,passes=1, line breaks included.
    const auto argon2 = [&](std::uint64_t kib, std::uint64_t passes) {
        return replaced(read_file(folder / "argon2"), "Memory: 64\nArgon2-Passes: 1\n",
                        fmt::format("Memory: {}\nArgon2-Passes: {}\n", kib, passes));
    };
    // The DER is assembled from a description, since writing a real key would take the time in question.
    const auto pkcs8 = [&](std::string_view kdf, std::string_view numbers) {
        // `numbers` continues the [cost] section, so "n=INT:10000000" yields a sequence of salt
        // and count, while scrypt gets salt, n, r and p. The octet strings are 16 bytes long to
        // suit AES as initial vector and as one block of data.
        testing::write_file(folder / "der",
                            fmt::format("asn1=SEQ:key\n[key]\na=SEQ:scheme\nb=OCT:sixteen bytes...\n"
                                        "[scheme]\na=OID:PBES2\nb=SEQ:pbes2\n"
                                        "[pbes2]\na=SEQ:kdf\nb=SEQ:cipher\n"
                                        "[cipher]\na=OID:aes-128-cbc\nb=OCT:sixteen bytes...\n"
                                        "[kdf]\na=OID:{}\nb=SEQ:cost\n[cost]\nsalt=OCT:salt\n{}\n",
                                        kdf, numbers));
        folder.run("openssl asn1parse -genconf der -out der.bin");
        return std::string(armor("ENCRYPTED PRIVATE KEY", bytes_of(read_file(folder / "der.bin"))).expose());
    };

    // An "ok" means only that the costs were accepted, as decode derives nothing. scrypt needs 128
    // * n * r bytes: n = 0x100000 with r = 8 is 1 GiB and passes, and twice that does not. With p
    // = 1000 or 100'000 passes the memory is small but the work is not. The largest values catch
    // arithmetic that wraps: 0x100000001 cut to 32 bits would be 1 round, and 64 KiB times 2^63
    // passes would be 0 in 64 bits.
    const std::pair<std::string, std::string_view> cases[] = {
        {bcrypt(2048), "ok"},
        {bcrypt(2049), "k uses 2049 key derivation rounds; at most 2048 are accepted"},
        {bcrypt(0), DAMAGED},
        {pkcs8("PBKDF2", "n=INT:10000000"), "ok"},
        {pkcs8("PBKDF2", "n=INT:10000001"),
         "k uses 10000001 key derivation rounds; at most 10000000 are accepted"},
        {pkcs8("PBKDF2", "n=INT:0x100000001"), TOO_EXPENSIVE},
        {pkcs8("scrypt", "n=INT:0x100000\nr=INT:8\np=INT:1"), "ok"},
        {pkcs8("scrypt", "n=INT:0x200000\nr=INT:8\np=INT:1"), TOO_EXPENSIVE},
        {pkcs8("scrypt", "n=INT:0x4000\nr=INT:8\np=INT:1000"), TOO_EXPENSIVE},
        {pkcs8("scrypt", "n=INT:0x4000000000000000\nr=INT:8\np=INT:1"), TOO_EXPENSIVE},
        {argon2(1 << 20, 1), "ok"},
        {argon2((1 << 20) + 1, 1), TOO_EXPENSIVE},
        {argon2(8192, 100'000), TOO_EXPENSIVE},
        {argon2(64, std::uint64_t{1} << 63), TOO_EXPENSIVE},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(outcome_text(decode(text)), expected) << text;
}

TEST(KeyFile, NoticesDamage) {
    const KeyFolder folder;
    // The empty comments fix where the private numbers lie from the end of the file, and "mine"
    // gives the PuTTY files a comment to replace.
    folder.run(R"(
        ssh-keygen -q -t ed25519 -N '' -C '' -f ed25519
        ssh-keygen -q -t ecdsa -N '' -C '' -f ecdsa
        puttygen ed25519 -C mine -o ppk3
        puttygen ed25519 -C mine --ppk-param version=2 -o ppk2)");
    // With an empty comment the ed25519 private section is 131 bytes, padded to 136. Counted from
    // the end come 5 bytes of padding, 4 of comment length, 32 of public key and then the seed at
    // 42 to 73, so 60 hits the seed. In the ECDSA file, 20 falls inside the private number whether
    // or not that has a leading zero byte.
    const auto flip_a_private_bit = [](std::size_t from_end) {
        return [from_end](std::string body) {
            body[body.size() - from_end] ^= 1;
            return body;
        };
    };
    const std::string ed25519 = read_file(folder / "ed25519");
    // The first cut removes the end of the armour, the second keeps the armour whole around a
    // short body. A flipped bit leaves the structure intact and shows only because the private
    // part no longer fits the public one. The PuTTY comment is covered by the file's checksum, and
    // 99 private lines are more than the file has.
    for (const std::string& text :
         {std::string(), read_file(folder / "ed25519.pub"), ed25519.substr(0, 200),
          patched(ed25519, [](const std::string& body) { return body.substr(0, 200); }),
          patched(ed25519, flip_a_private_bit(60)),
          patched(read_file(folder / "ecdsa"), flip_a_private_bit(20)),
          replaced(read_file(folder / "ppk2"), "Comment: mine", "Comment: yours"),
          replaced(read_file(folder / "ppk3"), "Comment: mine", "Comment: yours"),
          replaced(read_file(folder / "ppk3"), "Private-Lines: 1", "Private-Lines: 99")}) {
        EXPECT_EQ(outcome_text(decode(text)), DAMAGED) << text;
    }
}

TEST(KeyFile, ChecksTheFileBeforeItsContent) {
    const KeyFolder folder;
    // The large file is one byte over the limit of 262144.
    folder.run("ssh-keygen -q -t ed25519 -N '' -f open; chmod 640 open; head -c 262145 /dev/zero > large");
    const auto load = [&](const char* name) {
        const std::string text = outcome_text(load_private_key_file(folder / name));
        // An "ok" contains no path, and replaced would throw when it finds none.
        return text == "ok" ? text : replaced(text, display_path(folder / name), "k");
    };
    EXPECT_TRUE(load("missing").starts_with("cannot read k: "));
    EXPECT_EQ(load("large"), "k is larger than 262144 bytes");
    // Where the platform reports no permission bits, the mode is 0 and there is nothing to object
    // to, so the same file loads.
    const bool has_mode_bits = platform::metadata(folder.path())->mode != 0;
    EXPECT_EQ(load("open"),
              has_mode_bits ? "k is accessible by other users (mode 0o640); run chmod 600 on it" : "ok");
}

TEST(PublicKey, HasOneSpellingOnly) {
    // A number in a key blob has one valid form: a zero byte goes in front exactly when the top
    // bit of the next byte is set. Accepting others, or bytes after the end, would let one key
    // have several blobs and so several fingerprints.
    const auto rsa = [](std::string_view modulus, std::string_view after = {}) {
        Bytes blob;
        ByteWriter(blob).string("ssh-rsa").string("\3").string(modulus).bytes(bytes_of(after));
        return PublicKey::from_blob(blob).has_value();
    };
    // The length is given because a plain literal would end at its first zero byte.
    EXPECT_TRUE(rsa({"\0\x80", 2}));
    EXPECT_FALSE(rsa({"\0\0\x80", 3}));
    EXPECT_FALSE(rsa("\x80"));
    EXPECT_FALSE(rsa("\x7f", "more"));
}

TEST(PublicKey, TakesOnlyATypeNameThatIsSafeToShow) {
    const auto with_type = [](std::string_view type) {
        Bytes blob;
        ByteWriter(blob).string(type).string("opaque");
        return PublicKey::from_blob(blob).has_value();
    };
    EXPECT_TRUE(with_type("ssh-future@example.org")) << "a type that we do not know can still be stored";
    // The longest name accepted is 64 characters; the first case below has one more.
    EXPECT_TRUE(with_type(std::string(64, 't')));
    // Besides the length, these try an escape sequence, a space, a character that reverses the
    // direction of text, and no name at all. The literal is split after \xae because the "ed" that
    // follows would otherwise be read as more hex digits.
    for (const std::string& type :
         {std::string(65, 't'), std::string("ssh-\x1b[2Jed25519"), std::string("ssh ed25519"),
          std::string("ssh-\xe2\x80\xae"
                      "ed25519"),
          std::string()}) {
        EXPECT_FALSE(with_type(type)) << type;
    }
}

}  // namespace
}  // namespace brisvane::ssh

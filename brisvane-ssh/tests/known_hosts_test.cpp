/*
 * Exercises lookup, listing, saving and removal of host keys in files written by the tests and by
 * ssh-keygen. The fixture pairs a file that brisvane may change with a user file that it only
 * reads, and offers two keys of the same type, so a host can have the right key or a different
 * one. Lookups weigh both files into one status, while listings stay separate for each file.
 * Removal takes an entry from an earlier listing, which ties it to the file and line seen then.
 */
#include "brisvane/ssh/known_hosts.hpp"

#include <thread>

#include <fmt/format.h>

#include "brisvane/base/wire.hpp"
#include "keys/key_folder.hpp"

namespace brisvane::ssh {
namespace {

using enum HostKeyLookup::Status;
using testing::read_file;
using testing::write_file;

// Builds the wire form by hand: the type name, then 32 equal bytes. The same fill gives the same
// key, and another fill gives another key.
PublicKey ed25519_key(std::uint8_t fill) {
    Bytes blob;
    ByteWriter(blob).string("ssh-ed25519").blob(Bytes(32, fill));
    return PublicKey::from_blob(blob).value();
}

class KnownHosts : public ::testing::Test {
protected:
    /// "{0}" stands for `key` and "{1}" for `other_key`.
    std::string lines(std::string_view pattern) const {
        return fmt::format(fmt::runtime(pattern), key.to_text(), other_key.to_text());
    }
    HostKeyLookup::Status status(std::string_view host, std::uint16_t port = 22) const {
        return lookup_known_host(files, host, port, key).value().status;
    }
    std::vector<KnownHostsEntry> entries(std::size_t file) const {
        return list_known_hosts(files).at(file).entries.value();
    }

    // Members are initialised in this order, so the folder must come before the paths built from
    // it. In listings, index 0 is `own` and index 1 is `user`.
    const KeyFolder folder;
    const Path own = folder / "config" / "known_hosts";
    const Path user = folder / "user";
    const KnownHostsFiles files{own, {user}};
    const PublicKey key = ed25519_key(1);
    const PublicKey other_key = ed25519_key(2);
};

TEST_F(KnownHosts, JudgesAKeyByTheLinesThatNameItsHost) {
    // A pattern must cover the whole name, and a negated match overrules "*". A plain name covers
    // port 22 alone, except on a revoked line, which holds for port 2222 too. In the long case
    // each line is a comment, has another marker or is malformed; if one counted, its other key
    // would give Changed instead of Unknown.
    const std::tuple<const char*, std::uint16_t, HostKeyLookup::Status> cases[] = {
        {"", 22, Unknown},
        {"web.example {0}", 22, Known},
        {"\xEF\xBB\xBF a,WEB.example\t{0} comment\r\n", 22, Known},
        {"web.example {0}", 2222, Unknown},
        {"[web.example]:2222 {0}", 2222, Known},
        {"[web.example]:2222 {0}", 22, Unknown},
        {"w?b.*e* {0}", 22, Known},
        {"web.exampl,eb.example,*.example? {0}", 22, Unknown},
        {"*,!*.example {0}", 22, Unknown},
        {"!db.example {0}", 22, Unknown},
        {"web.example {1}", 22, Changed},
        {"web.example {1}\nweb.example {0}", 22, Known},
        {"web.example ssh-ed25519 AAAA", 22, Changed},
        {"#,* {1}\n@cert-authority * {0}\n@other * {1}\n* {1} \xFF\n* 1024 35 1234\n* ssh-rsa\n|1|x {1}", 22,
         Unknown},
        {"* {0}\n@revoked * {0}", 22, Revoked},
        {"* {0}\n@revoked web.example {0}", 2222, Revoked},
        {"@revoked * {1}\n@revoked db.example {0}", 22, Unknown},
    };
    for (const auto& [text, port, expected] : cases) {
        // `own` is never created in this test, so each case also shows that a missing file counts
        // as empty.
        write_file(user, lines(text));
        EXPECT_EQ(status("Web.Example", port), expected) << text;
    }
    // There is no "b" to find, so a matcher that tried every way to split the text among the stars
    // would practically never finish.
    EXPECT_FALSE(host_field_matches("*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b", std::string(200, 'a')));
}

TEST_F(KnownHosts, WeighsAllFilesTogether) {
    folder.run("ssh-keygen -q -t ecdsa -N '' -f ecdsa");
    // "db" is known in the first file and revoked in the second; the revocation wins although it
    // is read later.
    write_file(own, lines("# mine\nweb {1}\ndb {0}\n"));
    write_file(
        user, lines("web ssh-rsa damaged\n@revoked db {0}\nweb {1}\nweb ") + read_file(folder / "ecdsa.pub"));
    EXPECT_EQ(status("db"), Revoked);

    const auto stored = lookup_known_host(files, "web", 22, key).value().stored;
    ASSERT_EQ(stored.size(), 4U);
    const auto fields = [](const StoredHostKey& s) {
        return std::tuple(s.file, s.line, s.key_type, s.fingerprint);
    };
    EXPECT_EQ(fields(stored[0]), fields({own, 2, "ssh-ed25519", other_key.fingerprint()}));
    EXPECT_EQ(fields(stored[1]), fields({user, 1, "ssh-rsa", std::nullopt}));
    EXPECT_EQ(stored_host_key_types(files, "web", 22).value(),
              (std::vector<std::string>{"ssh-ed25519", "ecdsa-sha2-nistp256"}));
}

TEST_F(KnownHosts, FindsNamesThatOpenSshHashed) {
    write_file(user, lines("web {0}\n[db]:2222 {0}\n"));
    folder.run("ssh-keygen -Hf user");
    // This line is added after the hashing, so its names stay readable.
    write_file(user, read_file(user) + lines("@revoked Old.Example,Ä {1}\n"));
    EXPECT_EQ(status("WEB"), Known);
    EXPECT_EQ(status("db", 2222), Known);
    EXPECT_EQ(status("db"), Unknown);

    const auto listed = entries(1);
    EXPECT_FALSE(listed.at(0).hosts);
    // Drops the seven characters of "SHA256:". The rest is base64, where case matters, so the
    // lower-case form finds nothing.
    const std::string fingerprint = other_key.fingerprint().substr(7);
    // The digits are the numbers of the matching lines. Hashed names are found by the full name
    // and port, readable ones also by a part such as "d.ex". A star is no wildcard here, and 99999
    // is beyond the highest port, 65535.
    const std::pair<std::string, std::string_view> searches[] = {
        {"  ", "123"},
        {" WEB ", "1"},
        {"w*", ""},
        {"web:22", "1"},
        {"db:2222", "2"},
        {"[db]:+2222", "2"},
        {"db:99999", ""},
        {"old.example:2222", "3"},
        {"d.ex", "3"},
        {"ä", "3"},
        {"ED25519", "123"},
        {fingerprint, "3"},
        {to_lower(fingerprint), ""},
    };
    for (const auto& [text, expected] : searches) {
        std::string found;
        for (const auto& entry : listed)
            found += KnownHostsSearch(text).matches(entry) ? std::to_string(entry.line) : "";
        EXPECT_EQ(found, expected) << text;
    }
}

TEST_F(KnownHosts, SavesOneLineThatOpenSshReads) {
    ASSERT_TRUE(save_known_host(own, "Web", 2222, key));
    EXPECT_TRUE(folder.run("ssh-keygen -lF '[web]:2222' -f config/known_hosts").contains(key.fingerprint()));

    write_file(own, "# no line feed");
    // The first save must end the unfinished line before adding its own; the second finds the key
    // present and adds nothing.
    for (int twice = 0; twice < 2; ++twice) ASSERT_TRUE(save_known_host(own, "::1", 22, key));
    // Written into a line, these would change its meaning: a comma splits names, "#" starts a
    // comment and "|1|" marks a hash.
    for (const char* host :
         {"", "a b", "a\nb", "a\u00a0b", "*", "a?", "a,b", "!a", "#a", "@revoked", "|1|a", "[a]:23"}) {
        EXPECT_EQ(outcome_text(save_known_host(own, host, 22, key)),
                  "refusing to store a host name containing whitespace, control or pattern characters");
    }
    EXPECT_EQ(read_file(own), lines("# no line feed\n::1 {0}\n"));
    // No temporary file is left, only the lock that writers take turns by.
    EXPECT_EQ(folder.run("ls -A config"), ".known_hosts.lock\nknown_hosts\n");
}

TEST_F(KnownHosts, KeepsEveryKeyThatIsSavedAtOnce) {
    {
        // The threads are joined when this block ends, so the listing below sees every save.
        // Writers that read the same old content and then replaced the file would lose each
        // other's lines.
        std::vector<std::jthread> tabs;
        for (std::uint16_t port = 1; port <= 8; ++port) {
            tabs.emplace_back([&, port] { EXPECT_TRUE(save_known_host(own, "web", port, key)); });
        }
    }
    EXPECT_EQ(entries(0).size(), 8U);
}

TEST_F(KnownHosts, RemovesOnlyTheLineThatWasListed) {
    write_file(own, lines("# \xFF\na\x1b,b {0}\r\n\n@revoked c {1}\nd {0}"));
    write_file(user, lines("e {0}\n"));
    const auto listed = entries(0);
    ASSERT_EQ(listed.size(), 3U);
    EXPECT_EQ(listed[0].hosts, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(listed[1].marker, KnownHostsMarker::Revoked);

    // The entry carries the file it was listed from, and that is not `own`, so it is refused.
    EXPECT_EQ(outcome_text(remove_known_hosts_line(own, entries(1).at(0))),
              "known hosts file " + display_path(user) + " is read-only for brisvane");
    ASSERT_TRUE(remove_known_hosts_line(own, listed[0]));
    EXPECT_EQ(outcome_text(remove_known_hosts_line(own, listed[1])),
              "line 4 of known hosts file " + display_path(own) + " changed since it was listed");
    ASSERT_TRUE(remove_known_hosts_line(own, entries(0).back()));
    EXPECT_EQ(read_file(own), lines("# \xFF\n\n@revoked c {1}\n"));
}

TEST_F(KnownHosts, AFileThatCannotBeReadIsNotAnEmptyOne) {
    const std::string too_large = "known hosts file " + display_path(own) + " is larger than 16777216 bytes";
    // A file of exactly the limit is still read, here as one long comment, but saving another line
    // would exceed it.
    write_file(own, std::string(MAX_KNOWN_HOSTS_BYTES, '#'));
    EXPECT_EQ(status("web"), Unknown);
    EXPECT_EQ(outcome_text(save_known_host(own, "web", 22, key)), too_large);

    // A folder in the file's place makes the whole lookup fail, while the listing still gives the
    // entries of the other file.
    folder.run("mkdir user");
    EXPECT_TRUE(outcome_text(lookup_known_host(files, "web", 22, key))
                    .starts_with("cannot access known hosts file " + display_path(user) + ": "));
    EXPECT_TRUE(list_known_hosts(files)[0].entries);

    folder.run("echo >> config/known_hosts");
    EXPECT_EQ(outcome_text(list_known_hosts(files)[0].entries), too_large);
}

}  // namespace
}  // namespace brisvane::ssh

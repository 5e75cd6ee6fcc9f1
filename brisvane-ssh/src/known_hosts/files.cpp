// Looking up, adding, listing and removing the lines of known hosts files.

#include <algorithm>
#include <chrono>

#include <fmt/core.h>

#include "brisvane/base/match.hpp"
#include "brisvane/base/sanitize.hpp"
#include "brisvane/base/secret.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/base/utf8.hpp"
#include "brisvane/platform/environment.hpp"
#include "brisvane/platform/file_lock.hpp"
#include "brisvane/platform/paths.hpp"
#include "brisvane/platform/temporary_file.hpp"
#include "keys/key_types.hpp"
#include "known_hosts/parse.hpp"

namespace brisvane::ssh {
namespace {

// Wraps one kind of problem as a `KnownHostsError`, in a form that functions with different result
// types can all return.
template <class Problem>
auto refuse(Problem problem) {
    return fail(KnownHostsError{std::move(problem)});
}

// Longer than any holder keeps it, which reads and rewrites one small file.
constexpr std::chrono::milliseconds LOCK_WAIT{10'000};

// Tests that hold the lock past the wait make it shorter; nothing makes it longer.
std::chrono::milliseconds lock_wait() {
    const auto given = platform::environment_variable("BRISVANE_KNOWN_HOSTS_LOCK_WAIT_MS");
    const auto milliseconds = given ? parse_integer<std::uint32_t>(*given) : std::nullopt;
    // A value that is missing or isn't a number gives the full wait. 200 gives 200 ms, while 60000
    // is cut to 10000 ms.
    return milliseconds ? std::min(LOCK_WAIT, std::chrono::milliseconds(*milliseconds)) : LOCK_WAIT;
}

KnownHostsError::CannotLock::Step step_of(platform::FileLockError::Step step) {
    using enum platform::FileLockError::Step;
    // There is no `default`, so a compiler can warn when a step is added to the enum. A step
    // without a case would reach `std::unreachable`, which is undefined behaviour.
    switch (step) {
        case Create: return KnownHostsError::CannotLock::Step::Create;
        case Open: return KnownHostsError::CannotLock::Step::Open;
        case Lock: return KnownHostsError::CannotLock::Step::Lock;
    }
    std::unreachable();
}

// A change reads the file and then replaces it, so two programs, or two tabs, that accept keys at once must
// take turns, or one key is lost. The lock is a file beside it, since the file itself is replaced.
KnownHostsResult<platform::FileLock> lock_for_change(const Path& own_file) {
    // For "known_hosts" this is ".known_hosts.lock" in the same folder. Every program that changes
    // the file has to arrive at the same name, or the lock protects nothing.
    const Path lock_file =
        platform::folder_of(own_file) / path_from_utf8("." + display_path(own_file.filename()) + ".lock");
    auto lock = platform::FileLock::acquire(lock_file, lock_wait());
    if (!lock) {
        platform::FileLockError failure = std::move(lock).error();
        return refuse(
            KnownHostsError::CannotLock{lock_file, step_of(failure.step), std::move(failure.error)});
    }
    return std::move(*lock);
}

// The hosts that someone visits are their own business, so the content is wiped after use.
KnownHostsResult<SecretBytes> read_known_hosts_file(const Path& path) {
    // There are three outcomes: an error, an empty optional for a file over the limit, or the
    // content.
    auto content = platform::read_whole_file<SecretBytes>(path, MAX_KNOWN_HOSTS_BYTES);
    // A file that doesn't exist yet counts as an empty one, so a first connection finds an unknown
    // host and not an error.
    if (!content && content.error().kind == IoErrorKind::NotFound) return SecretBytes();
    if (!content) return refuse(KnownHostsError::CannotAccess{path, content.error()});
    if (!*content) return refuse(KnownHostsError::TooLarge{path, MAX_KNOWN_HOSTS_BYTES});
    return std::move(**content);
}

KnownHostsResult<void> rewrite_with_temp_file(const Path& path, ByteView content) {
    auto written = platform::write_atomically(path, content);
    if (!written) {
        platform::AtomicWriteError failure = std::move(written).error();
        return refuse(KnownHostsError::CannotReplace{std::move(failure.path), std::move(failure.error)});
    }
    return {};
}

// The user's own file must stay first: `list_known_hosts` takes the first path for the writable
// one.
std::vector<Path> in_reading_order(const KnownHostsFiles& files) {
    std::vector<Path> paths{files.own};
    paths.insert(paths.end(), files.others.begin(), files.others.end());
    return paths;
}

/// The host's keys and revocations. Certificates are not supported, so authorities are left out.
std::vector<KnownHostsLine> lines_of_host(ByteView content, std::string_view host, std::uint16_t port) {
    // The lines are views into `content`, so callers keep the content in a variable for as long as
    // they use the lines.
    auto lines = parse_known_hosts(chars_of(content));
    std::erase_if(lines, [&](const KnownHostsLine& line) {
        return line.marker == KnownHostsMarker::CertificateAuthority ||
               !names_host(line.marker, line.host_field, host, port);
    });
    return lines;
}

// Empty for a line whose key can't be decoded or has an unknown type; such a line is still listed
// and reported.
std::optional<std::string> fingerprint_of(const std::optional<PublicKey>& key) {
    return key ? std::optional(key->fingerprint()) : std::nullopt;
}

// Besides patterns, these would make a line a comment, a marker, a hash, or another port's.
bool has_meaning_in_host_field(char32_t character) {
    return is_white_space(character) || is_control(character) ||
           std::u32string_view(U"*?!,#@|[]").contains(character);
}

// Copies everything out of the lines, because the content they point into is gone when this
// returns. Text from the file that is meant for display is sanitized. `line_text` and `host_field`
// stay as they are in the file, since `remove_known_hosts_line` compares the one exactly and a
// search matches hosts against the other.
KnownHostsResult<std::vector<KnownHostsEntry>> list_entries(const Path& path, bool writable) {
    const SecretBytes content = BRISVANE_TRY(read_known_hosts_file(path));
    std::vector<KnownHostsEntry> entries;
    for (const KnownHostsLine& line : parse_known_hosts(chars_of(content))) {
        KnownHostsEntry entry{.file = path,
                              .line = line.number,
                              .line_text = std::string(line.text),
                              .host_field = std::string(line.host_field),
                              .key_type = sanitize_remote_line(line.key_type),
                              .fingerprint = fingerprint_of(line.key()),
                              .marker = line.marker,
                              .writable = writable};
        // A hashed field doesn't reveal its names, so `hosts` stays unset, which differs from an
        // empty list.
        if (!is_hashed_host_field(line.host_field)) {
            entry.hosts.emplace();
            for (const auto host : split(line.host_field, ','))
                entry.hosts->push_back(sanitize_remote_line(host));
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

std::string describe(const KnownHostsError& error) {
    using E = KnownHostsError;
    // Each alternative of the error has its own lambda, so a new kind of problem needs one here
    // too.
    return match(
        error.value,
        [](const E::CannotAccess& e) {
            return fmt::format("cannot access known hosts file {}: {}", display_path(e.path),
                               describe(e.error));
        },
        [](const E::TooLarge& e) {
            return fmt::format("known hosts file {} is larger than {} bytes", display_path(e.path), e.limit);
        },
        [](const E::UnsafeHostName&) {
            return std::string(
                "refusing to store a host name containing whitespace, control or pattern characters");
        },
        [](const E::CannotEncodeKey& e) {
            return fmt::format("cannot encode the host key: unknown key type {}", e.key_type);
        },
        [](const E::ReadOnly& e) {
            return fmt::format("known hosts file {} is read-only for brisvane", display_path(e.path));
        },
        [](const E::LineChanged& e) {
            return fmt::format("line {} of known hosts file {} changed since it was listed", e.line,
                               display_path(e.path));
        },
        [](const E::CannotLock& e) {
            using enum E::CannotLock::Step;
            // When the locking itself failed, the opening words already say so and nothing is
            // added. Otherwise the message reads "cannot lock known hosts file: cannot open ...".
            const std::string_view tried = e.step == Create ? "cannot create "
                                           : e.step == Open ? "cannot open "
                                                            : "";
            return fmt::format("cannot lock known hosts file: {}{}: {}", tried, display_path(e.lock_file),
                               describe(e.error));
        },
        [](const E::CannotReplace& e) {
            return fmt::format("cannot replace known hosts file: {}: {}", display_path(e.path),
                               describe(e.error));
        });
}

// Compares the key a host offers with all lines that name the host. A revocation outweighs
// everything, then a match, then other stored keys. With plain lines for keys A and B, offering B
// is `Known`, and offering C is `Changed` with both lines reported. A file that can't be read
// fails the whole lookup, since it might hold a revocation.
KnownHostsResult<HostKeyLookup> lookup_known_host(const KnownHostsFiles& files, std::string_view host,
                                                  std::uint16_t port, const PublicKey& key) {
    using enum HostKeyLookup::Status;
    bool known = false;
    std::vector<StoredHostKey> stored;
    for (const Path& path : in_reading_order(files)) {
        const SecretBytes content = BRISVANE_TRY(read_known_hosts_file(path));
        for (const KnownHostsLine& line : lines_of_host(content, host, port)) {
            const auto line_key = line.key();
            if (line.marker == KnownHostsMarker::None) {
                // A match is only noted and the loop goes on, because a later line or file may
                // still revoke this key.
                known = known || line_key == key;
                // A line whose key can't be decoded is stored as well. It equals no key, so alone
                // it makes the host `Changed` and not `Unknown`.
                stored.push_back(
                    {path, line.number, sanitize_remote_line(line.key_type), fingerprint_of(line_key)});
            } else if (line_key == key) {
                // Authorities were dropped by `lines_of_host`, so this line is a revocation. One
                // for a different key is passed over and doesn't count as a stored key: a host
                // with nothing else is `Unknown`.
                return HostKeyLookup{Revoked};
            }
        }
    }
    if (known) return HostKeyLookup{Known};
    if (stored.empty()) return HostKeyLookup{Unknown};
    return HostKeyLookup{Changed, std::move(stored)};
}

KnownHostsResult<std::vector<std::string>> stored_host_key_types(const KnownHostsFiles& files,
                                                                 std::string_view host, std::uint16_t port) {
    std::vector<std::string> types;
    for (const Path& path : in_reading_order(files)) {
        const SecretBytes content = BRISVANE_TRY(read_known_hosts_file(path));
        for (const KnownHostsLine& line : lines_of_host(content, host, port)) {
            // Revoked keys and keys that can't be decoded contribute no type.
            const auto key = line.marker == KnownHostsMarker::None ? line.key() : std::nullopt;
            // The types keep the order in which they are first met, the user's own file leading.
            // Each is copied into a string, as `type()` gives a view into a key that ends with
            // this round of the loop.
            if (key && std::ranges::find(types, key->type()) == types.end()) types.emplace_back(key->type());
        }
    }
    return types;
}

// Appends a line for the host unless its key is already there. The name and key are checked before
// anything on disk is touched. After that the order matters: folder, lock, read, write.
KnownHostsResult<void> save_known_host(const Path& own_file, std::string_view host, std::uint16_t port,
                                       const PublicKey& key) {
    // A space would shift the fields of the line, and "a,b" would store the key for two hosts.
    if (host.empty() || !is_valid_utf8(host) || contains_character(host, has_meaning_in_host_field)) {
        return refuse(KnownHostsError::UnsafeHostName{});
    }
    // Such a line would not be read back, and the host would look changed for ever.
    if (!is_known_key_type(key.type())) {
        return refuse(KnownHostsError::CannotEncodeKey{std::string(key.type())});
    }
    // The lock file lies in this folder, so the folder must exist before the lock can be taken.
    const auto created = platform::create_folders(platform::folder_of(own_file), platform::Access::OwnerOnly);
    if (!created) {
        return refuse(KnownHostsError::CannotReplace{platform::folder_of(own_file), created.error()});
    }

    // The lock is held until the function returns. Reading before taking it could miss a line that
    // another program is just adding, and the rewrite would then drop that line.
    const auto lock = BRISVANE_TRY(lock_for_change(own_file));
    SecretBytes content = BRISVANE_TRY(read_known_hosts_file(own_file));
    const auto holds_key = [&](const KnownHostsLine& line) {
        return line.marker == KnownHostsMarker::None && line.key() == key;
    };
    // The key may also be covered by a pattern or a hashed name; that is success with nothing
    // written. A revoked line doesn't count as holding the key, and lookups go on answering
    // `Revoked` whatever is added here.
    if (std::ranges::any_of(lines_of_host(content, host, port), holds_key)) return {};

    // Without this, a last line lacking its line break would run together with the new one.
    if (!content.empty() && content.back() != '\n') content.push_back('\n');
    // Port 2222 gives a line such as "[example.org]:2222 ssh-ed25519 {key in Base64}"; port 22
    // gives the bare name.
    const std::string line = fmt::format("{} {}\n", known_hosts_name(host, port), key.to_text());
    content.insert(content.end(), line.begin(), line.end());
    // A file over the limit would be refused by every later read, so the old one is left in place.
    if (content.size() > MAX_KNOWN_HOSTS_BYTES)
        return refuse(KnownHostsError::TooLarge{own_file, MAX_KNOWN_HOSTS_BYTES});
    return rewrite_with_temp_file(own_file, content);
}

std::vector<KnownHostsFile> list_known_hosts(const KnownHostsFiles& files) {
    std::vector<KnownHostsFile> listing;
    for (const Path& path : in_reading_order(files)) {
        // Nothing has been listed yet only for the first path, which is the user's own file.
        const bool writable = listing.empty();
        // Each file carries its own result, so one that can't be read doesn't hide the others.
        listing.push_back({path, writable, list_entries(path, writable)});
    }
    return listing;
}

// Removes the line that an entry was listed from. The entry may be out of date, so the file is
// read again under the lock and the line must still have both its number and its exact text.
KnownHostsResult<void> remove_known_hosts_line(const Path& own_file, const KnownHostsEntry& entry) {
    // The path is compared as well as the flag, since the entry may have been listed from a
    // different own file.
    if (!entry.writable || !platform::same_path(entry.file, own_file)) {
        return refuse(KnownHostsError::ReadOnly{entry.file});
    }

    const auto lock = BRISVANE_TRY(lock_for_change(own_file));
    SecretBytes content = BRISVANE_TRY(read_known_hosts_file(own_file));
    const std::string_view text = chars_of(content);
    const auto lines = parse_known_hosts(text);
    const auto line = std::ranges::find(lines, entry.line, &KnownHostsLine::number);
    if (line == lines.end() || line->text != entry.line_text) {
        return refuse(KnownHostsError::LineChanged{entry.line, own_file});
    }

    // `line->text` points into `content`, so the distance between the two pointers is the line's
    // offset. Nothing may change `content` between parsing and this step.
    const auto begin = content.begin() + (line->text.data() - text.data());
    const auto end = begin + std::ssize(line->text);
    // The line break goes too, or an empty line would remain; the last line may have none. After
    // this `text` and `lines` point at moved bytes and must not be used.
    content.erase(begin, end == content.end() ? end : end + 1);
    return rewrite_with_temp_file(own_file, content);
}

}  // namespace brisvane::ssh

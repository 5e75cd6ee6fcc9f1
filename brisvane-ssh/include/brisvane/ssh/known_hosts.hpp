#pragma once

// Host keys in files of OpenSSH's known_hosts format. The functions that take files block.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "brisvane/base/io_error.hpp"
#include "brisvane/base/path.hpp"
#include "brisvane/ssh/keys/public_key.hpp"

namespace brisvane::ssh {

inline constexpr std::size_t MAX_KNOWN_HOSTS_BYTES = 16U << 20;

struct KnownHostsError {
    struct CannotAccess {
        Path path;
        IoError error;
    };
    struct TooLarge {
        Path path;
        std::uint64_t limit;
    };
    struct UnsafeHostName {};
    /// Of a type that no line could be read back with.
    struct CannotEncodeKey {
        std::string key_type;
    };
    struct ReadOnly {
        Path path;
    };
    struct LineChanged {
        std::uint64_t line;
        Path path;
    };
    /// The lock that keeps two changes of the file apart.
    struct CannotLock {
        enum class Step : std::uint8_t { Create, Open, Lock };

        Path lock_file;
        /// What was tried: to create the missing file, to open it, or to take the lock.
        Step step;
        IoError error;
    };
    /// What failed while the new content took the file's place: its folder, the temporary file, or the file.
    struct CannotReplace {
        Path path;
        IoError error;
    };

    std::variant<CannotAccess, TooLarge, UnsafeHostName, CannotEncodeKey, ReadOnly, LineChanged, CannotLock,
                 CannotReplace>
        value;
};

std::string describe(const KnownHostsError& error);

template <class T>
using KnownHostsResult = Result<T, KnownHostsError>;

/// Where host keys are looked for. A missing file reads as empty.
struct KnownHostsFiles {
    /// The program's own file, which is read first and is the only one ever written.
    Path own;
    std::vector<Path> others;
};

/// A line that names the host but holds another key than the one presented.
struct StoredHostKey {
    Path file;
    /// From 1.
    std::uint64_t line = 0;
    /// As the line spells it, made safe to show.
    std::string key_type;
    /// Nothing when the line's key cannot be decoded.
    std::optional<std::string> fingerprint;
};

struct HostKeyLookup {
    enum class Status { Known, Unknown, Changed, Revoked };

    Status status = Status::Unknown;
    /// With `Changed`, every line that names the host.
    std::vector<StoredHostKey> stored;
};

/// What the files say about the key that a host presents. A revocation in any file outweighs all else.
KnownHostsResult<HostKeyLookup> lookup_known_host(const KnownHostsFiles& files, std::string_view host,
                                                  std::uint16_t port, const PublicKey& key);

/// The types of the host's stored keys ("ssh-rsa" for any RSA key), each once, in the files' order.
KnownHostsResult<std::vector<std::string>> stored_host_key_types(const KnownHostsFiles& files,
                                                                 std::string_view host, std::uint16_t port);

/// Appends the host's key to the program's own file, unless that file has it already.
KnownHostsResult<void> save_known_host(const Path& own_file, std::string_view host, std::uint16_t port,
                                       const PublicKey& key);

enum class KnownHostsMarker : std::uint8_t { None, CertificateAuthority, Revoked };

/// A line that holds a key.
struct KnownHostsEntry {
    Path file;
    /// From 1.
    std::uint64_t line = 0;
    /// As read, without its line feed; not safe to show.
    std::string line_text;
    /// As written; not safe to show.
    std::string host_field;
    /// The host patterns, made safe to show; nothing when the name is hashed.
    std::optional<std::vector<std::string>> hosts;
    /// Made safe to show.
    std::string key_type;
    /// Nothing when the key cannot be decoded.
    std::optional<std::string> fingerprint;
    KnownHostsMarker marker = KnownHostsMarker::None;
    bool writable = false;
};

struct KnownHostsFile {
    Path path;
    bool writable = false;
    KnownHostsResult<std::vector<KnownHostsEntry>> entries;
};

/// The entries of every file, the program's own first.
std::vector<KnownHostsFile> list_known_hosts(const KnownHostsFiles& files);

/// Removes the entry's line from the program's own file, provided that the line is still as listed.
KnownHostsResult<void> remove_known_hosts_line(const Path& own_file, const KnownHostsEntry& entry);

/// The name under which a host is stored: in lower case, and as "[host]:port" unless the port is 22.
std::string known_hosts_name(std::string_view host, std::uint16_t port);

/// Whether a host field (a hashed name, or patterns with "*", "?" and "!") covers a `known_hosts_name`.
bool host_field_matches(std::string_view host_field, std::string_view name);

/// What a user typed to find entries: a host ("name", "name:port" or "[name]:port"), which also finds
/// hashed entries, or any part of a host pattern, a key type or a fingerprint. An empty search finds all.
class KnownHostsSearch {
public:
    explicit KnownHostsSearch(std::string_view text);

    /// A hashed entry costs an HMAC: filter when the text changes, not on every frame.
    [[nodiscard]] bool matches(const KnownHostsEntry& entry) const;

private:
    std::string text_;
    std::string lower_text_;
    std::string host_;
    std::uint16_t port_ = 0;
};

}  // namespace brisvane::ssh

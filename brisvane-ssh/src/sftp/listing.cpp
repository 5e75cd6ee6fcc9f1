/*
 * Turns SFTP replies into remote entries: the canonical form of a path, the attributes of one
 * path, and the contents of a directory. A listing opens a directory handle, asks for names reply
 * after reply until the server reports the end or a limit is hit, and then closes the handle
 * whatever the reading gave. The limits are kept by a collector that counts what arrives, not just
 * what is kept. Single lookups use lstat, so a link is described as itself and not as its target.
 */
#include "brisvane/ssh/sftp/listing.hpp"

#include "brisvane/ssh/sftp/names.hpp"
#include "sftp/requests.hpp"

namespace brisvane::ssh {
namespace {

using namespace sftp;

// The mask keeps the file type bits of a POSIX mode: 0100644 gives 0100000, a file, and 0040755
// gives 0040000, a directory. Sockets, pipes and devices end up as Other.
RemoteKind kind_of(std::uint32_t mode) {
    switch (mode & 0170000) {
        case 0100000: return RemoteKind::File;
        case 0040000: return RemoteKind::Directory;
        case 0120000: return RemoteKind::Link;
        default: return RemoteKind::Other;
    }
}

/// Gathers the names of one directory until a limit is reached.
class Collector {
public:
    Collector(std::uint64_t max_entries, std::uint64_t max_name_bytes)
        : max_entries_(max_entries), name_bytes_left_(max_name_bytes) {}

    /// False when the listing must stop.
    bool add(reply::Names reply) {
        // A reply without names counts as one, or a server could keep the listing going for ever.
        if (reply.names.empty()) return count("");
        for (auto& [name, attributes] : reply.names) {
            // Counting comes before the dot names are dropped, so a server that repeats "." uses
            // up its allowance too.
            if (!count(name)) return false;
            if (name == "." || name == "..") continue;
            // Reached when the server leaves out "." or "..": with a limit of 10, count() lets 12
            // names through, but the eleventh one to be kept stops the listing here.
            if (entries_.size() >= max_entries_) return false;
            entries_.push_back(make_entry(std::move(name), attributes));
        }
        return true;
    }

    std::vector<RemoteEntry> take_entries() { return std::move(entries_); }

private:
    bool count(std::string_view name) {
        // "." and ".." come on top of the entries that are kept.
        if (received_ >= 2 && received_ - 2 >= max_entries_) return false;
        // Compared before the subtraction below, so the unsigned remainder cannot wrap round. A
        // refused name changes neither counter.
        if (name.size() > name_bytes_left_) return false;
        ++received_;
        name_bytes_left_ -= name.size();
        return true;
    }

    std::uint64_t max_entries_;
    std::uint64_t name_bytes_left_;
    // Includes the dot names and the empty replies, so it can be larger than entries_.size().
    std::uint64_t received_ = 0;
    std::vector<RemoteEntry> entries_;
};

// A failed request or an unexpected reply ends in an error and drops the names gathered so far,
// while reaching a limit returns them with `truncated` set.
Task<SftpResult<RemoteListing>> read_entries(const RemoteHandle& directory, std::string path,
                                             Collector collector) {
    bool truncated = false;
    while (!truncated) {
        Reply reply = BRISVANE_CO_TRY(co_await directory.read_directory().get());
        // The end of a directory arrives as a status, so it has to be recognised before reply_as,
        // which wants names.
        if (is_status(reply, StatusCode::Eof)) break;
        auto names = BRISVANE_CO_TRY(reply_as<reply::Names>(std::move(reply), path));
        truncated = !collector.add(std::move(names));
    }
    co_return RemoteListing{std::move(path), collector.take_entries(), truncated};
}

}  // namespace

Task<SftpResult<std::string>> sftp_realpath_step(SftpHandle sftp, std::string path) {
    PendingReply pending = sftp.client().send(request::Simple{PacketType::RealPath, path});
    auto reply = BRISVANE_CO_TRY(co_await expect<reply::Names>(std::move(pending), path));
    // front() below relies on this: a reply with no name or with several is a protocol error.
    if (reply.names.size() != 1) co_return fail(SftpError::Protocol{SftpError::Protocol::What::NotOneName});
    co_return std::move(reply.names.front().first);
}

RemoteEntry sftp::make_entry(std::string name, const Attributes& attributes) {
    RemoteEntry entry{.name = std::move(name), .size = attributes.size, .modified = attributes.modified};
    if (attributes.mode) {
        entry.kind = kind_of(*attributes.mode);
        // Keeps the setuid, setgid and sticky bits along with the usual nine: 0100644 gives 0644.
        // Without a mode, kind and permissions stay at their defaults.
        entry.permissions = *attributes.mode & 07777;
    }
    return entry;
}

PendingReply sftp::send_lstat(const SftpHandle& sftp, std::string_view path) {
    return sftp.client().send(request::Simple{PacketType::Lstat, path});
}

// Waiting is separate from send_lstat, so a caller can have several lookups under way before it
// waits for the first.
Task<SftpResult<RemoteEntry>> sftp::remote_entry(PendingReply pending, std::string path) {
    const auto attributes = BRISVANE_CO_TRY(co_await expect<Attributes>(std::move(pending), path));
    co_return make_entry(std::string(remote_file_name(path)), attributes);
}

Task<SftpResult<RemoteEntry>> stat_remote(SftpHandle sftp, std::string path) {
    PendingReply pending = send_lstat(sftp, path);
    co_return co_await remote_entry(std::move(pending), std::move(path));
}

Task<SftpResult<RemoteListing>> list_remote_directory(SftpHandle sftp, std::string path,
                                                      std::uint64_t max_entries,
                                                      std::uint64_t max_name_bytes) {
    Opening opening = Opening::directory(sftp, path);
    RemoteHandle directory = BRISVANE_CO_TRY(co_await opening.get());
    // An error is held in `listing` and not returned at once, because the handle is still to be
    // closed.
    auto listing = co_await read_entries(directory, std::move(path), Collector(max_entries, max_name_bytes));
    // close() empties the handle's id, so its destructor sends no second request. How the cleanup
    // went does not alter the listing.
    co_await run_cleanup(sftp, directory.close());
    co_return listing;
}

}  // namespace brisvane::ssh

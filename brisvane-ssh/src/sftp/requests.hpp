#pragma once

#include "brisvane/ssh/sftp/listing.hpp"
#include "brisvane/ssh/sftp/session.hpp"
#include "sftp/client.hpp"

// What the replies to requests mean, and the handles that requests leave open on the server.

namespace brisvane::ssh::sftp {

/// The error for a reply about `path` that is not the one wanted: the server's status, if it is one.
SftpError sftp_error_for_path(std::string_view path, const Reply& reply);

bool is_status(const Reply& reply, StatusCode code);

/// The reply, if it is of the type that the request asks for.
template <class Wanted>
SftpResult<Wanted> reply_as(Reply reply, std::string_view path) {
    if (auto* wanted = std::get_if<Wanted>(&reply)) return std::move(*wanted);
    return fail(sftp_error_for_path(path, reply));
}

/// Waits for a reply of the given type. `path` outlives the wait.
template <class Wanted>
Task<SftpResult<Wanted>> expect(PendingReply pending, std::string_view path) {
    co_return reply_as<Wanted>(BRISVANE_CO_TRY(co_await pending.get()), path);
}

/// Waits for the status that reports success. `path` outlives the wait.
Task<SftpResult<void>> expect_ok(PendingReply pending, std::string_view path);

/// Asks for what is at `path` itself: a link is not followed.
PendingReply send_lstat(const SftpHandle& sftp, std::string_view path);

/// What the reply to `send_lstat` tells of the path.
Task<SftpResult<RemoteEntry>> remote_entry(PendingReply pending, std::string path);

/// The entry called `name` that has these attributes.
RemoteEntry make_entry(std::string name, const Attributes& attributes);

/// Waits for the reply to a clean-up request, within the clean-up limit, and ignores it.
Task<> run_cleanup(SftpHandle sftp, PendingReply pending);

/// The same in the background, which keeps the session alive meanwhile.
void spawn_cleanup(SftpHandle sftp, PendingReply pending);

/// A file or directory that is open on the server. Dropping it closes it in the background.
class RemoteHandle {
public:
    /// Takes over a handle that the client has reserved.
    RemoteHandle(SftpHandle sftp, std::string id) : sftp_(std::move(sftp)), id_(std::move(id)) {}
    RemoteHandle(RemoteHandle&& other) noexcept
        : sftp_(std::move(other.sftp_)), id_(std::exchange(other.id_, std::nullopt)) {}
    RemoteHandle& operator=(RemoteHandle&&) = delete;
    ~RemoteHandle();

    [[nodiscard]] PendingReply read(std::uint64_t offset, std::uint32_t length) const;
    [[nodiscard]] PendingReply write(std::uint64_t offset, ByteView data) const;
    [[nodiscard]] PendingReply read_directory() const;
    /// Sets the permission bits of the open file.
    [[nodiscard]] PendingReply set_mode(std::uint32_t mode) const;
    /// Asks for the attributes of the open file.
    [[nodiscard]] PendingReply stat() const;
    /// The last request on this handle.
    [[nodiscard]] PendingReply close();

private:
    SftpHandle sftp_;
    std::optional<std::string> id_;
};

/// An open request that has been sent. If this is dropped, the handle is closed when it arrives.
class Opening {
public:
    static Opening file(const SftpHandle& sftp, std::string_view path, OpenMode mode);
    static Opening directory(const SftpHandle& sftp, std::string_view path);

    /// Waits for the outcome, which is given once. A wait that is cancelled can be begun again.
    Task<SftpResult<RemoteHandle>> get();

private:
    Opening(const SftpHandle& sftp, std::string_view path, const Request& request,
            SftpError::Protocol::What refusal);

    Receiver<SftpResult<RemoteHandle>> outcome_;
};

}  // namespace brisvane::ssh::sftp

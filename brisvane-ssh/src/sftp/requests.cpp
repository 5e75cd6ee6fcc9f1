/*
 * Sends requests for open SFTP handles and turns replies into results or errors. An opening
 * reserves a handle with the client, sends its request and leaves the reply to a detached task,
 * which passes the outcome to whoever awaits it. A handle owns its remote id: close() gives back
 * the reservation and empties the id, and a destructor that still finds one closes it in the
 * background. Cleanup requests run under a time limit of their own, and their outcome is dropped.
 */
#include "sftp/requests.hpp"

#include "brisvane/base/sanitize.hpp"
#include "brisvane/ssh/sftp/names.hpp"

namespace brisvane::ssh::sftp {
namespace {

StatusClass class_of(StatusCode code) {
    switch (code) {
        case StatusCode::NoSuchFile: return StatusClass::NotFound;
        case StatusCode::PermissionDenied: return StatusClass::PermissionDenied;
        case StatusCode::Unsupported: return StatusClass::Unsupported;
        default: return StatusClass::Other;
    }
}

std::string_view name_of(StatusCode code) {
    switch (code) {
        case StatusCode::Ok: return "Ok";
        case StatusCode::Eof: return "Eof";
        case StatusCode::NoSuchFile: return "No such file";
        case StatusCode::PermissionDenied: return "Permission denied";
        case StatusCode::BadMessage: return "Bad message";
        case StatusCode::NoConnection: return "No connection";
        case StatusCode::ConnectionLost: return "Connection lost";
        case StatusCode::Unsupported: return "Operation unsupported";
        // Covers `Failure` itself and any number that the enumeration does not list.
        default: return "Failure";
    }
}

/// Runs on by itself, so that a handle which nobody waits for any more is dropped, and so closed.
Task<> finish_opening(SftpHandle sftp, std::string path, PendingReply pending,
                      OneShotSender<SftpResult<RemoteHandle>> outcome) {
    auto opened = co_await expect<reply::Handle>(std::move(pending), path);
    if (opened) {
        outcome.send(RemoteHandle(std::move(sftp), std::move(opened->handle)));
    } else {
        // No handle came of it, so no close() will give back the reservation made in the Opening
        // constructor.
        sftp.client().release_handle();
        outcome.send(fail(std::move(opened).error()));
    }
}

}  // namespace

// Also used for a status that is not an error in itself: an Ok where a handle was due still
// becomes a Status error, with the class Other.
SftpError sftp_error_for_path(std::string_view path, const Reply& reply) {
    const auto* status = std::get_if<reply::Status>(&reply);
    if (status == nullptr) return SftpError::Protocol{SftpError::Protocol::What::UnexpectedReply};
    std::string message = sanitize_remote_line(status->message);
    // Empty when the server sent no text or when nothing was left after sanitizing; the name of
    // the code then stands in.
    if (message.empty()) message = name_of(status->code);
    return SftpError::Status{escape_remote_name(path), std::move(message), class_of(status->code)};
}

bool is_status(const Reply& reply, StatusCode code) {
    const auto* status = std::get_if<reply::Status>(&reply);
    return status != nullptr && status->code == code;
}

// `path` is only borrowed, so the caller must keep its text alive until the task has finished.
Task<SftpResult<void>> expect_ok(PendingReply pending, std::string_view path) {
    const Reply reply = BRISVANE_CO_TRY(co_await pending.get());
    if (!is_status(reply, StatusCode::Ok)) co_return fail(sftp_error_for_path(path, reply));
    co_return {};
}

// The session handle is taken by value, so it stays alive while the reply is awaited.
Task<> run_cleanup(SftpHandle sftp, PendingReply pending) {
    co_await with_time_limit(sftp.client().time_limits().cleanup, pending.get());
}

void spawn_cleanup(SftpHandle sftp, PendingReply pending) {
    spawn(run_cleanup(std::move(sftp), std::move(pending))).detach();
}

// A destructor cannot wait, so the close request is sent now and its reply is left to a detached
// task. After an explicit close() the id is empty and nothing is sent.
RemoteHandle::~RemoteHandle() {
    if (id_) spawn_cleanup(sftp_, close());
}

// Like the other requests on a handle, this needs an id, so it must not be called after close().
PendingReply RemoteHandle::read(std::uint64_t offset, std::uint32_t length) const {
    return sftp_.client().send(request::Read{*id_, offset, length});
}

PendingReply RemoteHandle::write(std::uint64_t offset, ByteView data) const {
    return sftp_.client().send(request::Write{*id_, offset, data});
}

PendingReply RemoteHandle::read_directory() const {
    return sftp_.client().send(request::Simple{PacketType::ReadDir, *id_});
}

PendingReply RemoteHandle::set_mode(std::uint32_t mode) const {
    return sftp_.client().send(request::SetMode{*id_, mode});
}

PendingReply RemoteHandle::stat() const {
    return sftp_.client().send(request::Simple{PacketType::FStat, *id_});
}

PendingReply RemoteHandle::close() {
    sftp_.client().release_handle();
    // The exchange empties id_ at once, while the old string lives until the end of this
    // statement, long enough for the request that borrows it to be encoded. A second call would
    // find no id to dereference.
    return sftp_.client().send(request::Simple{PacketType::Close, *std::exchange(id_, std::nullopt)});
}

Opening Opening::file(const SftpHandle& sftp, std::string_view path, OpenMode mode) {
    return {sftp, path, request::Open{path, mode}, SftpError::Protocol::What::FileHandlesUsedUp};
}

Opening Opening::directory(const SftpHandle& sftp, std::string_view path) {
    return {sftp, path, request::Simple{PacketType::OpenDir, path},
            SftpError::Protocol::What::DirectoryHandlesUsedUp};
}

Opening::Opening(const SftpHandle& sftp, std::string_view path, const Request& request,
                 SftpError::Protocol::What refusal) {
    auto [sender, receiver] = one_shot_channel<SftpResult<RemoteHandle>>();
    outcome_ = std::move(receiver);
    if (sftp.client().reserve_handle()) {
        // The request is sent while these arguments are built, so the borrowed path is encoded
        // before the constructor returns. The task gets its own copy of the path for error
        // messages.
        spawn(finish_opening(sftp, std::string(path), sftp.client().send(request), std::move(sender)))
            .detach();
    } else {
        // The refusal goes through the same channel as a server's answer, so get() reports both
        // alike and the constructor need not fail.
        sender.send(fail(SftpError::Protocol{refusal}));
    }
}

Task<SftpResult<RemoteHandle>> Opening::get() {
    auto outcome = co_await outcome_.receive();
    // Nothing received means that the sender went away without an outcome, which is reported as
    // the end of the session.
    if (!outcome) co_return fail(SftpError::SessionEnded{});
    co_return std::move(*outcome);
}

}  // namespace brisvane::ssh::sftp

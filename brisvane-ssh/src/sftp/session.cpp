/*
 * Starts an SFTP session on a byte stream and hands out the handle that shares its client. The
 * start keeps a fixed order: greeting, protocol version, offered extensions, limits if the server
 * has them, and last the smallest usable request size. A failed step returns its error before a
 * handle exists.
 */
#include "brisvane/ssh/sftp/session.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "sftp/requests.hpp"

namespace brisvane::ssh {
namespace {

using namespace sftp;

constexpr std::uint32_t MIN_REQUEST_SIZE = 512;

/// Whether the server offers the first version of the extension.
bool announces(const reply::Version& version, std::string_view extension) {
    return std::ranges::any_of(version.extensions, [extension](const auto& announced) {
        // The version must match exactly: an extension announced as "2" counts as not offered.
        return announced.first == extension && announced.second == "1";
    });
}

Task<SftpResult<ServerLimits>> ask_for_limits(Client& client) {
    PendingReply pending = client.send(request::Simple{PacketType::Extended, LIMITS_EXTENSION});
    const auto reply = BRISVANE_CO_TRY(co_await expect<reply::Extended>(std::move(pending), ""));
    const std::optional<ServerLimits> limits = decode_limits(reply.data);
    // A reply that cannot be decoded fails the whole start, rather than going on without limits.
    if (!limits) co_return fail(SftpError::SessionEnded{});
    co_return *limits;
}

}  // namespace

std::uint32_t SftpHandle::request_size() const {
    return client_->request_size();
}

bool SftpHandle::has_ended() const {
    return client_->has_ended();
}

// Returns once the client is idle or the clean-up limit has passed, without telling the caller
// which.
Task<> SftpHandle::settled() const {
    co_await with_time_limit(client_->time_limits().cleanup, client_->idle());
}

Task<SftpResult<SftpHandle>> start_sftp_session(std::unique_ptr<ByteStream> stream, SftpTimeLimits limits) {
    auto client = std::make_shared<Client>(std::move(stream), limits);
    auto greeting = co_await expect<reply::Version>(client->send(request::Init{}), "");
    // What ends or sends no packet before the greeting is no SFTP server: a command in its place, say.
    if (!greeting && greeting.error().is<SftpError::SessionEnded>()) co_return fail(SftpError::NoSftp{});
    const auto hello = BRISVANE_CO_TRY(std::move(greeting));
    if (hello.version != PROTOCOL_VERSION) {
        co_return fail(SftpError::Protocol{SftpError::Protocol::What::OtherVersion, hello.version});
    }
    client->set_renames_over_files(announces(hello, POSIX_RENAME_EXTENSION));
    if (announces(hello, LIMITS_EXTENSION)) {
        const ServerLimits stated = BRISVANE_CO_TRY(co_await ask_for_limits(*client));
        client->set_server_limits(stated);
    }
    // Comes after the stated limits are handed over, so that they count: 511 is refused, 512
    // passes.
    if (client->request_size() < MIN_REQUEST_SIZE) {
        co_return fail(
            SftpError::Protocol{SftpError::Protocol::What::RequestsTooSmall, client->request_size()});
    }
    co_return SftpHandle(std::move(client));
}

}  // namespace brisvane::ssh

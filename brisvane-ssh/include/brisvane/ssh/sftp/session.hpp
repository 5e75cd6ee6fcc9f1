#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "brisvane/base/async/stream.hpp"
#include "brisvane/ssh/sftp/error.hpp"

namespace brisvane::ssh {

namespace sftp {
class Client;
}

struct SftpTimeLimits {
    /// For opening the channel, and again for the answer to the subsystem request.
    std::chrono::milliseconds open = std::chrono::seconds(30);
    /// For the reply to each request.
    std::chrono::milliseconds request = std::chrono::seconds(60);
    /// For each request that cleans up after a failed or cancelled step.
    std::chrono::milliseconds cleanup = std::chrono::seconds(5);
};

/// An SFTP session, shared by its copies and closed with the last of them. Any number of tasks may use it
/// at once, all on the strand that started it.
class SftpHandle {
public:
    explicit SftpHandle(std::shared_ptr<sftp::Client> client) : client_(std::move(client)) {}

    /// The most bytes that one read or write request moves.
    [[nodiscard]] std::uint32_t request_size() const;

    /// Whether the stream has ended or the server broke the protocol: every request fails with
    /// `SessionEnded`.
    [[nodiscard]] bool has_ended() const;

    /// Waits, within the clean-up limit, until the server has answered every request. A program that
    /// disconnects right after a transfer calls this first, so that a cancelled upload is cleared away.
    Task<> settled() const;

    [[nodiscard]] sftp::Client& client() const { return *client_; }

private:
    std::shared_ptr<sftp::Client> client_;
};

/// Agrees on version 3 and on the size of requests with the server at the other end of the stream.
Task<SftpResult<SftpHandle>> start_sftp_session(std::unique_ptr<ByteStream> stream,
                                                SftpTimeLimits limits = {});

}  // namespace brisvane::ssh

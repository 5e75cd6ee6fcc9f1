#pragma once

#include <memory>
#include <unordered_map>

#include "brisvane/base/async/strand.hpp"
#include "brisvane/base/async/time.hpp"
#include "brisvane/ssh/sftp/session.hpp"
#include "sftp/packet.hpp"

namespace brisvane::ssh::sftp {

/// The reply to a request that is on its way. If this is dropped, the reply is discarded when it comes.
class PendingReply {
public:
    /// Waits for the reply, `Timeout` or `SessionEnded`, which is given once.
    [[nodiscard]] Task<SftpResult<Reply>> get() const { return wait(state_); }

private:
    friend class Client;

    struct State {
        std::optional<SftpResult<Reply>> outcome;
        WaitList decided;

        void decide(SftpResult<Reply> result);
    };

    static Task<SftpResult<Reply>> wait(std::shared_ptr<State> state);

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

/// Carries requests and replies over a stream: any number at once, answered in any order. The session ends
/// with the stream, and at the first packet that is malformed or answers no request.
class Client {
public:
    static constexpr std::uint32_t MAX_REQUEST_SIZE = 32768;

    Client(std::unique_ptr<ByteStream> stream, SftpTimeLimits time_limits);
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    /// Queues the request behind those before it. The first request is `Init`.
    PendingReply send(const Request& request);

    /// Waits until no reply is expected.
    Task<> idle();

    [[nodiscard]] bool has_ended() const { return ended_; }
    [[nodiscard]] const SftpTimeLimits& time_limits() const { return time_limits_; }

    void set_server_limits(const ServerLimits& limits) { server_limits_ = limits; }
    [[nodiscard]] std::uint32_t request_size() const;

    /// Whether the server renames a file over one that exists, in one step.
    void set_renames_over_files(bool renames) { renames_over_files_ = renames; }
    [[nodiscard]] bool renames_over_files() const { return renames_over_files_; }

    /// Counts one more open handle, unless the server allows no more.
    [[nodiscard]] bool reserve_handle();
    void release_handle() { --open_handles_; }

private:
    struct Expected {
        /// Empty once the request has timed out: its reply may still come, and is no offence then.
        std::shared_ptr<PendingReply::State> state;
        Instant deadline;
    };

    Task<> run(std::unique_ptr<ByteStream> stream);
    Task<> write_requests(ByteStream& stream);
    Task<> read_replies(ByteStream& stream);
    Task<> expire_requests();

    bool deliver(ReplyPacket packet);
    void decide(Expected& expected, SftpResult<Reply> outcome);

    SftpTimeLimits time_limits_;
    ServerLimits server_limits_;
    bool renames_over_files_ = false;
    std::uint64_t open_handles_ = 0;

    Bytes outbox_;
    WaitList request_queued_;

    std::uint32_t next_id_ = 0;
    std::unordered_map<std::uint32_t, Expected> expected_;
    std::size_t undecided_ = 0;
    WaitList all_decided_;
    bool greeted_ = false;
    bool ended_ = false;

    /// Last, so that it stops before anything it uses is destroyed.
    TaskHandle<> task_;
};

}  // namespace brisvane::ssh::sftp

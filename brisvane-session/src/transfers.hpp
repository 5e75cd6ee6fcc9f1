#pragma once

#include "brisvane/base/async/strand.hpp"
#include "brisvane/session/session.hpp"
#include "brisvane/ssh/sftp/open.hpp"
#include "brisvane/ssh/sftp/transfer.hpp"
#include "outbox.hpp"

namespace brisvane::session {

/// A session's transfers and remote listings. The list that the user interface sees is also the queue: its
/// waiting entries run one at a time, in order.
class SessionTransfers {
public:
    SessionTransfers(std::shared_ptr<TransferList> list, Outbox outbox)
        : list_(std::move(list)), outbox_(std::move(outbox)) {}

    void enqueue(TransferRequest request);
    void cancel(std::uint64_t id);
    void answer_overwrite_question(std::uint64_t id, ssh::ReplaceAnswer answer);
    void clear_finished();
    /// Answers with an event, also when there is no connection.
    void list_remote_folder(std::optional<std::string> path);

    /// Starts on the queue.
    void start(ssh::SshConnection connection);
    /// Cancels the running transfer, which clears away the file that it was writing, and ends every other
    /// task at once. The transfers that have not finished fail. It waits no longer than the SFTP clean-up
    /// limit for the transfer, and as long again for the server to have done what it was asked.
    Task<> shut_down();

private:
    struct RunningJob {
        std::uint64_t id;
        ssh::CancelSignal cancel;
        /// Open while a replace question waits.
        OneShotSender<ssh::ReplaceAnswer> answer;
    };

    Task<> run_queue();
    [[nodiscard]] std::optional<TransferEntry> next_waiting() const;
    Task<> run_job(TransferEntry job);
    Task<ssh::SftpResult<ssh::TransferReport>> transfer(TransferRequest request,
                                                        Watch<ssh::TransferStatus> status);
    Task<> mirror_progress(std::uint64_t id, Watcher<ssh::TransferStatus> status);
    Task<ssh::ReplaceAnswer> ask_overwrite(std::string path);

    Task<> remote_listing_task(std::optional<std::string> path);
    Task<ssh::SftpResult<ssh::RemoteListing>> list(std::string path);

    /// Changes an entry unless it is gone or finished.
    void update_entry(std::uint64_t id, const std::function<void(TransferEntry&)>& change);

    std::shared_ptr<TransferList> list_;
    Outbox outbox_;
    std::uint64_t last_id_ = 0;
    std::optional<ssh::SshConnection> connection_;
    ssh::SftpSlot sftp_;
    WaitList enqueued_;
    std::optional<RunningJob> running_;
    bool shutting_down_ = false;
    TaskHandle<> queue_;
    TaskGroup tasks_;
};

}  // namespace brisvane::session

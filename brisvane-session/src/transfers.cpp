/*
 * Runs a session's file transfers one after another over its SSH connection, and lists remote
 * folders beside them. The list is shared with the user interface and is locked for each access;
 * the queue task takes its oldest waiting entry, runs it and writes progress and outcome back.
 * `running_` describes the job being awaited, which is how a cancellation or an overwrite answer
 * reaches it by id. Entries may be added before `start`, and they wait until the queue runs.
 * `shut_down` stops the tasks and gives each unfinished entry its final state.
 */
#include "transfers.hpp"

#include <algorithm>

#include "brisvane/base/async/time.hpp"
#include "brisvane/base/match.hpp"

namespace brisvane::session {
namespace {

// Limits a busy transfer to about ten list updates, and so ten repaints, a second.
constexpr std::chrono::milliseconds PROGRESS_COPY_INTERVAL{100};

bool is_waiting(const TransferEntry& entry) {
    return std::holds_alternative<TransferEntry::Waiting>(entry.state);
}

// A cancellation gets a state of its own so that it does not show as a failure. The report is held
// by a shared pointer, so copies of the entry share one report.
TransferEntry::State end_state(ssh::SftpResult<ssh::TransferReport> outcome) {
    if (outcome) return TransferEntry::Done{std::make_shared<const ssh::TransferReport>(std::move(*outcome))};
    if (outcome.error().is<ssh::SftpError::Cancelled>()) return TransferEntry::Cancelled{};
    return TransferFailure{outcome.error()};
}

}  // namespace

std::string describe(const TransferFailure& failure) {
    return match(
        failure.value, [](const ssh::SftpError& error) { return describe(error); },
        [](TransferFailure::NotConnected) -> std::string { return "not connected yet"; },
        [](TransferFailure::ConnectionEnded) -> std::string { return "the connection ended"; });
}

// The lock lasts only for the `push_back` statement and is free again before the queue wakes. Ids
// start at 1 and are not reused, even after finished entries are cleared.
void SessionTransfers::enqueue(TransferRequest request) {
    list_->lock()->push_back({.id = ++last_id_, .request = std::move(request)});
    enqueued_.wake_all();
    outbox_.repaint();
}

// The running job only gets the signal, and its state changes in `run_job` once the transfer has
// returned. A waiting entry is marked at once, and `next_waiting` then passes over it.
void SessionTransfers::cancel(std::uint64_t id) {
    if (running_ && running_->id == id) return running_->cancel.raise();
    update_entry(id, [](TransferEntry& entry) { entry.state = TransferEntry::Cancelled{}; });
}

void SessionTransfers::answer_overwrite_question(std::uint64_t id, ssh::ReplaceAnswer answer) {
    if (running_ && running_->id == id) running_->answer.send(answer);
}

void SessionTransfers::clear_finished() {
    std::erase_if(*list_->lock(), std::mem_fn(&TransferEntry::is_finished));
    outbox_.repaint();
}

// This is no coroutine, so even the immediate "not connected" answer goes out through a spawned
// task. Only the chosen branch is evaluated, so `path` is moved once.
void SessionTransfers::list_remote_folder(std::optional<std::string> path) {
    tasks_.spawn(connection_ ? remote_listing_task(std::move(path))
                             : outbox_.send(event::RemoteListing{
                                   std::move(path), fail(TransferFailure{TransferFailure::NotConnected{}})}));
}

void SessionTransfers::start(ssh::SshConnection connection) {
    // Must be set before the queue is spawned, because `run_queue` dereferences it in its first
    // test.
    connection_ = std::move(connection);
    queue_ = spawn(run_queue());
}

Task<> SessionTransfers::shut_down() {
    shutting_down_ = true;
    if (running_) running_->cancel.raise();
    // An idle queue is waiting here for work. The flag is already set, so the woken loop ends
    // instead of looking for another job.
    enqueued_.wake_all();
    if (queue_.is_running()) co_await with_time_limit(ssh::SftpTimeLimits{}.cleanup, queue_.join());
    queue_.abort();
    tasks_.abort();
    // Comes after both aborts, when neither the queue nor a listing should still be using the SFTP
    // slot.
    co_await ssh::settle_transfer_sftp(sftp_);
    {
        // Covers the waiting entries and also the interrupted job, which `run_job` leaves in its
        // running state. The block frees the lock before the repaint.
        const auto list = list_->lock();
        for (TransferEntry& entry : *list) {
            if (!entry.is_finished()) entry.state = TransferFailure{TransferFailure::ConnectionEnded{}};
        }
    }
    outbox_.repaint();
}

Task<> SessionTransfers::run_queue() {
    // Once the connection is ending, what is left fails for that reason, in `shut_down`.
    while (!connection_->has_ended() && !shutting_down_) {
        if (auto job = next_waiting()) {
            co_await run_job(std::move(*job));
        } else {
            // Waking up proves nothing by itself: the loop tests the ending conditions and
            // searches the list again.
            co_await enqueued_.wait();
        }
    }
}

// Returns a copy, so the list is not locked during the transfer and may change meanwhile. Since
// `enqueue` appends, the first match is the oldest.
std::optional<TransferEntry> SessionTransfers::next_waiting() const {
    const auto list = list_->lock();
    const auto entry = std::ranges::find_if(*list, is_waiting);
    return entry == list->end() ? std::nullopt : std::optional(*entry);
}

Task<> SessionTransfers::run_job(TransferEntry job) {
    // Has to come before `transfer`, which reads the cancel signal from here.
    running_.emplace(job.id);
    update_entry(job.id, [](TransferEntry& entry) { entry.state = TransferEntry::Running{}; });

    Watch<ssh::TransferStatus> status;
    // Taken before `status` is moved into the transfer, as both the mirror and the final update
    // need it.
    const Watcher<ssh::TransferStatus> progress = status.watch();
    const auto mirroring = spawn(mirror_progress(job.id, progress));
    auto outcome = co_await transfer(std::move(job.request), std::move(status));

    running_.reset();
    // A failure caused by the session's end is not recorded here, or it would show as a
    // cancellation or an SFTP error. `shut_down` marks the entry instead. A transfer that
    // succeeded is still recorded as done.
    if (!outcome && (connection_->has_ended() || shutting_down_)) co_return;
    // The last status is copied directly because the mirror may lag behind by one interval.
    update_entry(job.id, [&, last = progress.get()](TransferEntry& entry) {
        entry.status = last;
        entry.state = end_state(std::move(outcome));
    });
}

Task<ssh::SftpResult<ssh::TransferReport>> SessionTransfers::transfer(TransferRequest request,
                                                                      Watch<ssh::TransferStatus> status) {
    const ssh::CancelSignal cancel = running_->cancel;
    // Opening the SFTP channel can be cancelled as well, so a slow server does not hold up a
    // cancellation until the first byte.
    const auto sftp =
        BRISVANE_CO_TRY(co_await ssh::run_cancellable(cancel, ssh::open_transfer_sftp(sftp_, *connection_)));
    const ssh::TransferOptions options{.replace = {ssh::ReplaceMode::Ask, [this](std::string path) {
                                                       return ask_overwrite(std::move(path));
                                                   }}};

    if (const auto* upload = std::get_if<Upload>(&request)) {
        const std::string target =
            BRISVANE_CO_TRY(ssh::upload_target(upload->local_path, upload->remote_folder));
        co_return co_await ssh::upload_tree(sftp, upload->local_path, target, options, std::move(status),
                                            cancel);
    }
    const auto& download = std::get<Download>(request);
    const Path target = BRISVANE_CO_TRY(ssh::download_target(download.remote_path, download.local_folder));
    co_return co_await ssh::download_tree(sftp, download.remote_path, target, options, std::move(status),
                                          cancel);
}

// Sleeping before each copy merges quick changes: those at 10, 40 and 90 ms appear as one update
// at 100 ms. After that, `changed` waits, so a stalled transfer causes no repaints.
Task<> SessionTransfers::mirror_progress(std::uint64_t id, Watcher<ssh::TransferStatus> status) {
    do {
        co_await sleep_for(PROGRESS_COPY_INTERVAL);
        update_entry(id, [latest = status.get()](TransferEntry& entry) { entry.status = latest; });
    } while (co_await status.changed());
}

Task<ssh::ReplaceAnswer> SessionTransfers::ask_overwrite(std::string path) {
    auto [reply, answer] = one_shot_channel<ssh::ReplaceAnswer>();
    // Stored before the event goes out, since the answer may come as soon as the question is seen.
    running_->answer = std::move(reply);
    co_await outbox_.send(event::OverwriteQuestion{running_->id, std::move(path)});
    // A channel that closes without an answer counts as Cancel, so silence does not replace a
    // file.
    co_return (co_await answer.receive()).value_or(ssh::ReplaceAnswer::Cancel);
}

// No path means ".", which `list` resolves to a full path on the server. The event carries the
// path as it was asked for, still empty in that case.
Task<> SessionTransfers::remote_listing_task(std::optional<std::string> path) {
    auto listing = map_error(co_await list(path.value_or(".")),
                             [](ssh::SftpError error) { return TransferFailure{std::move(error)}; });
    co_await outbox_.send(event::RemoteListing{std::move(path), std::move(listing)});
}

Task<ssh::SftpResult<ssh::RemoteListing>> SessionTransfers::list(std::string path) {
    const auto sftp = BRISVANE_CO_TRY(co_await ssh::open_transfer_sftp(sftp_, *connection_));
    std::string folder = BRISVANE_CO_TRY(co_await ssh::sftp_realpath_step(sftp, std::move(path)));
    co_return co_await ssh::list_remote_directory(sftp, std::move(folder));
}

// The change runs under the lock, so it must be short and must not lock the list again. Finished
// entries are left alone, which keeps a late progress copy from altering an outcome.
void SessionTransfers::update_entry(std::uint64_t id, const std::function<void(TransferEntry&)>& change) {
    {
        const auto list = list_->lock();
        const auto entry = std::ranges::find(*list, id, &TransferEntry::id);
        if (entry != list->end() && !entry->is_finished()) change(*entry);
    }
    outbox_.repaint();
}

}  // namespace brisvane::session

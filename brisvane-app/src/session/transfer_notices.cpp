/*
 * Keeps one record per transfer id: whether it was reported for a desktop notification, whether
 * its notice is hidden, and when it was first seen finished. take_finished and update both walk
 * the caller's list and create missing records, so neither has to run first, but only update drops
 * records whose transfers are gone. Hiding and revealing change just the records, and the next
 * update turns them into a list to draw. That list points into the caller's transfers and must not
 * outlive them.
 */
#include "session/transfer_notices.hpp"

#include <algorithm>

#include "brisvane/base/match.hpp"
#include "brisvane/ssh/sftp/names.hpp"

namespace brisvane::app {

using session::TransferEntry;

std::string transfer_name(const session::TransferRequest& request) {
    return ssh::transfer_display_name(match(
        request, [](const session::Upload& upload) { return ssh::TransferPath(upload.local_path); },
        [](const session::Download& download) { return ssh::TransferPath(download.remote_path); }));
}

std::vector<TransferNotice> TransferNotices::take_finished(std::span<const TransferEntry> transfers) {
    std::vector<TransferNotice> finished;
    for (const TransferEntry& entry : transfers) {
        const bool succeeded = std::holds_alternative<TransferEntry::Done>(entry.state);
        // Other states are passed over unmarked, so such a transfer is still reported if it
        // succeeds or fails later.
        if (!succeeded && !std::holds_alternative<session::TransferFailure>(entry.state)) continue;
        // Reads and sets the mark in one step, so later calls skip this transfer.
        if (std::exchange(notices_[entry.id].notified, true)) continue;
        finished.push_back({transfer_name(entry.request),
                            std::holds_alternative<session::Upload>(entry.request), succeeded});
    }
    return finished;
}

TransferNotices::Shown TransferNotices::update(std::span<const TransferEntry> transfers,
                                               Clock::duration notice_time, Clock::time_point now) {
    // The list is in the order of its ids.
    std::erase_if(notices_, [&](const auto& notice) {
        // The search needs ascending ids. In an unsorted list it could miss a live transfer, whose
        // lost record would let it be reported twice.
        return !std::ranges::binary_search(transfers, notice.first, {}, &TransferEntry::id);
    });

    Shown shown;
    for (const TransferEntry& entry : transfers) {
        Notice& notice = notices_[entry.id];
        if (entry.is_finished() && !notice.finished_at) notice.finished_at = now;
        if (!notice.dismissed && notice.finished_at && notice_time > Clock::duration::zero()) {
            // A transfer first seen finished at 10 s with a notice time of 5 s expires at 15 s,
            // and is already hidden in a frame at exactly 15 s.
            const Clock::time_point expiry = *notice.finished_at + notice_time;
            notice.dismissed = expiry <= now;
            if (!notice.dismissed) shown.expiry = std::min(expiry, shown.expiry.value_or(expiry));
        }
        if (!notice.dismissed) shown.entries.push_back(&entry);
    }
    return shown;
}

bool TransferNotices::any_shown() const {
    return std::ranges::any_of(notices_, [](const auto& notice) { return !notice.second.dismissed; });
}

void TransferNotices::reveal() {
    // Clearing finished_at makes the next update start the time again. The notified mark is kept,
    // or old transfers would be reported anew.
    for (auto& [id, notice] : notices_) notice = {.notified = notice.notified};
}

void TransferNotices::toggle() {
    if (!any_shown()) return reveal();
    for (auto& [id, notice] : notices_) notice.dismissed = true;
}

}  // namespace brisvane::app

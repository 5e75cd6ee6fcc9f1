#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "brisvane/session/transfer_list.hpp"

namespace brisvane::app {

/// A finished transfer, for a desktop notification.
struct TransferNotice {
    std::string name;
    bool upload = false;
    bool succeeded = false;
};

/// The short name under which a transfer is shown.
std::string transfer_name(const session::TransferRequest& request);

/// Decides which of a tab's transfers have a notice.
class TransferNotices {
public:
    using Clock = std::chrono::steady_clock;

    struct Shown {
        std::vector<const session::TransferEntry*> entries;
        /// When the next of them runs out.
        std::optional<Clock::time_point> expiry;
    };

    /// The transfers that have succeeded or failed since the last call.
    std::vector<TransferNotice> take_finished(std::span<const session::TransferEntry> transfers);

    /// The notices of this frame. A finished transfer's stays for `notice_time` from the frame that first
    /// sees it so; zero keeps it until it is dismissed.
    Shown update(std::span<const session::TransferEntry> transfers, Clock::duration notice_time,
                 Clock::time_point now);

    /// Whether the last `update` left any notice.
    [[nodiscard]] bool any_shown() const;
    void dismiss(std::uint64_t id) { notices_[id].dismissed = true; }
    /// Brings every notice back, for its full time.
    void reveal();
    /// Hides the notices if any is shown, and else reveals them.
    void toggle();

private:
    struct Notice {
        bool notified = false;
        bool dismissed = false;
        std::optional<Clock::time_point> finished_at;
    };

    std::map<std::uint64_t, Notice> notices_;
};

}  // namespace brisvane::app

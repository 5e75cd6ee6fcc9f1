#pragma once

#include <memory>
#include <string>
#include <variant>

#include "brisvane/ssh/sftp/error.hpp"
#include "brisvane/ssh/sftp/transfer_status.hpp"

namespace brisvane::session {

struct Upload {
    Path local_path;
    std::string remote_folder;
};

struct Download {
    std::string remote_path;
    Path local_folder;
};

/// A file or folder to copy, under its own name, into a folder on the other side.
using TransferRequest = std::variant<Upload, Download>;

/// Why a transfer or a remote listing failed.
struct TransferFailure {
    struct NotConnected {};
    struct ConnectionEnded {};

    std::variant<ssh::SftpError, NotConnected, ConnectionEnded> value;
};

std::string describe(const TransferFailure& failure);

/// One row of a session's list of transfers.
struct TransferEntry {
    struct Waiting {};
    struct Running {};
    struct Done {
        /// Never null. It is shared because the list is copied for every frame.
        std::shared_ptr<const ssh::TransferReport> report;
    };
    struct Cancelled {};
    using State = std::variant<Waiting, Running, Done, TransferFailure, Cancelled>;

    std::uint64_t id = 0;
    TransferRequest request;
    /// At most 100 ms old.
    ssh::TransferStatus status;
    State state;

    /// A finished entry never changes again.
    [[nodiscard]] bool is_finished() const {
        return !std::holds_alternative<Waiting>(state) && !std::holds_alternative<Running>(state);
    }
};

}  // namespace brisvane::session

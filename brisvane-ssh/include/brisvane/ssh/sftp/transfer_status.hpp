#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "brisvane/ssh/sftp/names.hpp"

// What a transfer tells the user, and what the user tells it.

namespace brisvane::ssh {

/// `ReplaceAll` and `SkipAll` stand for the rest of one transfer.
enum class ReplaceAnswer { Replace, Skip, ReplaceAll, SkipAll, Cancel };

enum class TransferPhase { Scanning, Copying, Finished };

struct TransferStatus {
    /// The display path of the file being copied; empty when there is none.
    std::string current_name;
    /// Files copied or skipped.
    std::uint64_t files_done = 0;
    std::uint64_t files_total = 0;
    std::uint64_t bytes_done = 0;
    /// Lowered when a file is skipped or turns out shorter than planned.
    std::uint64_t bytes_total = 0;
    TransferPhase phase = TransferPhase::Scanning;

    bool operator==(const TransferStatus&) const = default;
};

/// The reasons for skipping an entry other than a name that no local file can have. `BecameFolder` is that of
/// a file that a folder has replaced since the source was looked through.
enum class SkipCause { SymbolicLink, NotRegular, NameNotUnicode, NotReplaced, CaseClash, BecameFolder };

using SkipReason = std::variant<SkipCause, LocalNameProblem>;

std::string describe(SkipCause cause);
std::string describe(const SkipReason& reason);

struct SkippedEntry {
    /// The display path.
    std::string name;
    SkipReason reason;

    bool operator==(const SkippedEntry&) const = default;
};

/// The outcome of a transfer that ran to its end.
struct TransferReport {
    /// The first thousand entries that were not copied, in the order they were found.
    std::vector<SkippedEntry> problems;
    std::uint64_t files_copied = 0;
    std::uint64_t bytes_copied = 0;
    /// How many more were not copied.
    std::uint64_t problems_not_kept = 0;

    bool operator==(const TransferReport&) const = default;
};

}  // namespace brisvane::ssh

#pragma once

#include <limits>

#include "brisvane/platform/file_system.hpp"
#include "brisvane/ssh/sftp/transfer.hpp"

namespace brisvane::ssh::sftp {

constexpr std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a + std::min(b, std::numeric_limits<std::uint64_t>::max() - a);
}

/// Keeps the problem in the report, or only counts it when the report is full.
void record_transfer_problem(TransferReport& report, SkippedEntry problem);

enum class Direction { Upload, Download };

/// Something found in the source, and where its copy belongs.
struct PlanEntry {
    RemoteKind kind = RemoteKind::Other;
    Path local_path;
    std::string remote_path;
    /// The size when it was found; a server need not tell.
    std::optional<std::uint64_t> size;
};

RemoteKind kind_of(platform::FileKind kind);

/// How a transfer names an entry of its plan: by its source.
std::string source_name(Direction direction, const PlanEntry& entry);

/// A file of the plan that is not copied because something else has taken its place since the walk: a link or
/// a special file, which are left out as the walk leaves them out, or a folder, which the walk would have
/// looked through. Nothing if `found` is a file.
std::optional<SkippedEntry> left_out_file(Direction direction, const PlanEntry& file, RemoteKind found);

/// A folder of the source that is still to be looked through.
struct WalkFolder {
    Path local_path;
    std::string remote_path;
    /// The source itself has depth 1.
    unsigned depth = 0;
};

/// All that a transfer will create and copy, gathered within bounds before it touches the target.
class TransferPlan {
public:
    TransferPlan(Direction direction, const TransferOptions& options)
        : direction_(direction), item_limit_(options.max_plan_items), recursive_(options.recursive) {}

    /// Plans a file or a folder, and records anything else as skipped. `parent_depth` is that of the folder
    /// in which it was found, and 0 for the source.
    SftpResult<void> add_walk_entry(PlanEntry entry, unsigned parent_depth);
    SftpResult<void> add_walk_problem(std::string name, SkipReason reason);

    /// Takes the folder that was found last among those not yet looked through.
    std::optional<WalkFolder> next_folder();

    /// The files and folders, each folder before anything in it.
    [[nodiscard]] const std::vector<PlanEntry>& entries() const { return entries_; }
    [[nodiscard]] std::uint64_t files() const { return files_; }
    [[nodiscard]] std::uint64_t bytes() const { return bytes_; }
    /// The problems found so far.
    [[nodiscard]] const TransferReport& report() const { return report_; }

private:
    /// Counts one more item with this much path text, if there is room for it.
    bool admit(std::size_t text_size);

    Direction direction_;
    std::uint64_t item_limit_;
    bool recursive_;

    std::vector<PlanEntry> entries_;
    std::vector<WalkFolder> unvisited_;
    TransferReport report_;
    std::uint64_t items_ = 0;
    std::uint64_t path_bytes_ = 0;
    std::uint64_t files_ = 0;
    std::uint64_t bytes_ = 0;
};

}  // namespace brisvane::ssh::sftp

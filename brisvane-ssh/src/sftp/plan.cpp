/*
 * Gathers what a transfer will copy while its source is walked, and decides what is left out.
 * Files and folders become entries, and folders also go on a stack from which the next one to
 * visit is taken. Links and special files become problems in the report. What the walk adds, entry
 * or problem, is held to shared bounds on the number of items and the bytes of path text;
 * exceeding one, nesting too deeply or meeting a folder without the recursive option fails the
 * walk.
 */
#include "sftp/plan.hpp"

namespace brisvane::ssh::sftp {
namespace {

constexpr std::size_t MAX_PROBLEMS_KEPT = 1000;
constexpr std::uint64_t MAX_PLAN_PATH_BYTES = 64ULL << 20;
constexpr unsigned MAX_FOLDER_DEPTH = 64;

/// Links are never followed, and special files never read, wherever they are met.
std::optional<SkipCause> cause_to_leave_out(RemoteKind kind) {
    if (kind == RemoteKind::Link) return SkipCause::SymbolicLink;
    if (kind == RemoteKind::Other) return SkipCause::NotRegular;
    return std::nullopt;
}

}  // namespace

RemoteKind kind_of(platform::FileKind kind) {
    switch (kind) {
        case platform::FileKind::File: return RemoteKind::File;
        case platform::FileKind::Folder: return RemoteKind::Directory;
        case platform::FileKind::Link: return RemoteKind::Link;
        case platform::FileKind::Other: return RemoteKind::Other;
    }
    std::unreachable();
}

std::string source_name(Direction direction, const PlanEntry& entry) {
    return direction == Direction::Upload ? escape_local_path(entry.local_path)
                                          : escape_remote_name(entry.remote_path);
}

// Folders are tested apart, since cause_to_leave_out accepts them: they are fine in a walk but not
// in the place of a planned file.
std::optional<SkippedEntry> left_out_file(Direction direction, const PlanEntry& file, RemoteKind found) {
    const std::optional<SkipCause> cause =
        found == RemoteKind::Directory ? SkipCause::BecameFolder : cause_to_leave_out(found);
    if (!cause) return std::nullopt;
    return SkippedEntry{source_name(direction, file), *cause};
}

void record_transfer_problem(TransferReport& report, SkippedEntry problem) {
    if (report.problems.size() < MAX_PROBLEMS_KEPT) {
        report.problems.push_back(std::move(problem));
    } else {
        ++report.problems_not_kept;
    }
}

SftpResult<void> TransferPlan::add_walk_entry(PlanEntry entry, unsigned parent_depth) {
    // Comes before the folder checks, so a link to a folder is skipped even when the transfer is
    // not recursive.
    if (const auto cause = cause_to_leave_out(entry.kind)) {
        return add_walk_problem(source_name(direction_, entry), *cause);
    }

    const bool is_folder = entry.kind == RemoteKind::Directory;
    if (is_folder && !recursive_) return fail(SftpError::NeedsRecursive{source_name(direction_, entry)});
    // The source has parent depth 0 and so depth 1. A folder found at depth 63 becomes the 64th
    // level, and one found at depth 64 is refused.
    if (is_folder && parent_depth >= MAX_FOLDER_DEPTH) {
        return fail(SftpError::BadName{source_name(direction_, entry), NameReason::NestedTooDeeply});
    }
    if (!admit(entry.local_path.native().size() + entry.remote_path.size())) {
        return fail(SftpError::TooManyEntries{source_name(direction_, entry), item_limit_});
    }

    if (is_folder) {
        // The paths are copied here, as the entry itself is moved into entries_ below.
        unvisited_.push_back({entry.local_path, entry.remote_path, parent_depth + 1});
    } else {
        ++files_;
        // A file of unknown size adds nothing, so the total may be too low.
        bytes_ = saturating_add(bytes_, entry.size.value_or(0));
    }
    entries_.push_back(std::move(entry));
    return {};
}

SftpResult<void> TransferPlan::add_walk_problem(std::string name, SkipReason reason) {
    // The name is moved only on the path that returns, so it is still whole for the report below.
    if (!admit(name.size())) return fail(SftpError::TooManyEntries{std::move(name), item_limit_});
    record_transfer_problem(report_, {std::move(name), reason});
    return {};
}

std::optional<WalkFolder> TransferPlan::next_folder() {
    if (unvisited_.empty()) return std::nullopt;
    // Taking from the back makes the walk go depth first.
    WalkFolder folder = std::move(unvisited_.back());
    unvisited_.pop_back();
    return folder;
}

bool TransferPlan::admit(std::size_t text_size) {
    // Both bounds are tested before either counter changes, so a refused item leaves no trace. A
    // limit of 10 admits exactly ten items.
    if (items_ >= item_limit_ || path_bytes_ + text_size > MAX_PLAN_PATH_BYTES) return false;
    ++items_;
    path_bytes_ += text_size;
    return true;
}

}  // namespace brisvane::ssh::sftp

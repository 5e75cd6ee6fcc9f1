#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "brisvane/base/bytes.hpp"
#include "brisvane/base/io_error.hpp"
#include "brisvane/base/path.hpp"
#include "brisvane/platform/file.hpp"

namespace brisvane::platform {

/// A new file that takes a target's name once it is complete, and is removed if it never does.
class TemporaryFile {
public:
    /// Creates it in the target's folder, named `prefix`, six random letters or digits and `suffix`. The
    /// error ends with " at path " and the place that was tried.
    static IoResult<TemporaryFile> create_beside(const Path& target, std::string_view prefix,
                                                 std::string_view suffix, Access access = Access::Default);

    TemporaryFile(TemporaryFile&& other) noexcept;
    TemporaryFile& operator=(TemporaryFile&&) = delete;
    ~TemporaryFile();

    [[nodiscard]] File& file() { return file_; }
    [[nodiscard]] const Path& path() const { return path_; }

    /// Closes the file and takes the mark of an unfinished one off it; it stays where it is until `commit`.
    IoResult<void> seal();
    /// Seals the file unless that is done, and renames it to the target, which a failure leaves as it was.
    IoResult<void> commit(IfExists if_exists);

private:
    TemporaryFile(File file, Path path, Path target);

    File file_;
    /// Empty once there is nothing to remove.
    Path path_;
    Path target_;
    bool sealed_ = false;
};

/// `prefix`, six random letters or digits and `suffix`, for a temporary file elsewhere, such as on a server.
std::string temporary_name(std::string_view prefix, std::string_view suffix);

/// Whether `name` is one that `temporary_name` could have made.
bool is_temporary_name(std::string_view name, std::string_view prefix, std::string_view suffix);

struct AtomicWriteError {
    /// What the failing step worked on: the folder, the temporary file or the target.
    Path path;
    IoError error;
};

/// The path, ": " and the error.
std::string describe(const AtomicWriteError& error);

/// A write that is cut short, by a kill or a crash, leaves its temporary file behind. One that nobody has
/// written to for this long is such a leftover: no writer still at work is that slow.
inline constexpr std::chrono::minutes ABANDONED_AFTER{10};

/// Removes what writes of `target` that were cut short left in its folder, once it has lain there unchanged
/// for `abandoned_after`; a newer one may be another program's write in progress. Only a file of the name
/// that such a write gives, which still carries the mark of an unfinished one, is taken: a user's file of a
/// similar name, such as ".config.toml.backup.tmp", stays. Failures are passed over.
void remove_abandoned_writes(const Path& target,
                             std::chrono::system_clock::duration abandoned_after = ABANDONED_AFTER);

/// Creates or replaces `target`, for its owner only, in a folder that exists. Readers see the whole old
/// content or the whole new one, also after a crash; a failure leaves the old one and no temporary file. What
/// earlier writes of it left behind is removed first.
Result<void, AtomicWriteError> write_atomically(const Path& target, ByteView bytes);

/// Why `write_atomically` could not replace `target` as things stand, found without changing it: its
/// folder takes no new file, or the target is there and cannot be written (a folder, read-only, locked). A
/// folder that does not exist yet is no reason, as its creation is the writer's business.
Result<void, AtomicWriteError> check_replaceable(const Path& target);

}  // namespace brisvane::platform

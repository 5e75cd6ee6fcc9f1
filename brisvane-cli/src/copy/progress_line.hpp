#pragma once

#include <cstddef>
#include <string>

#include "brisvane/ssh/sftp/transfer_status.hpp"

namespace brisvane::cli {

/// Such as "notes.txt  512 B / 1.5 KiB  33%".
std::string format_progress_line(const ssh::TransferStatus& status);

/// A line of standard error that is written over again and again, and erased at the end or before other text.
class ProgressLine {
public:
    ProgressLine() = default;
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine();

    void show(const std::string& text);
    /// Leaves the cursor at the start of the empty line, where the next text begins.
    void erase();

private:
    std::size_t width_ = 0;
};

}  // namespace brisvane::cli

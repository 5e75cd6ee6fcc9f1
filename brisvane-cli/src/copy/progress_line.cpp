/*
 * Formats the state of a transfer and keeps it on one terminal line by returning to the line's
 * start and writing over what was there.
 */
#include "copy/progress_line.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include <fmt/core.h>

#include "brisvane/base/text.hpp"
#include "brisvane/base/utf8.hpp"
#include "messages.hpp"

namespace brisvane::cli {
namespace {

std::uint64_t percentage(std::uint64_t done, std::uint64_t total) {
    constexpr std::uint64_t MAX = std::numeric_limits<std::uint64_t>::max();
    // Also covers a total of zero, which would otherwise be a division by zero.
    if (done >= total) return 100;
    // Multiplying first keeps the fraction: 512 of 1536 gives 51200 / 1536 = 33. The limit keeps
    // the product from wrapping around.
    return (done > MAX / 100 ? MAX : done * 100) / total;
}

}  // namespace

std::string format_progress_line(const ssh::TransferStatus& status) {
    return fmt::format("{}  {} / {}  {}%", status.current_name, format_byte_size(status.bytes_done),
                       format_byte_size(status.bytes_total),
                       percentage(status.bytes_done, status.bytes_total));
}

ProgressLine::~ProgressLine() {
    erase();
}

void ProgressLine::erase() {
    // Resetting the width makes a second call, such as the destructor's, write nothing.
    if (width_ > 0) print_error_text('\r' + std::string(std::exchange(width_, 0), ' ') + '\r');
}

void ProgressLine::show(const std::string& text) {
    const std::size_t old_width = std::exchange(width_, count_characters(text));
    // Spaces cover the rest of a longer old line: 20 characters followed by 15 need 5. The minimum
    // keeps the unsigned subtraction from wrapping when the new text is longer.
    print_error_text('\r' + text + std::string(old_width - std::min(old_width, width_), ' '));
}

}  // namespace brisvane::cli

#include "session/escape_scanner.hpp"

#include <utility>

namespace brisvane::cli {

EscapeScan EscapeScanner::scan(std::string_view typed) {
    EscapeScan scan;
    scan.bytes.reserve(typed.size() + 1);
    for (const char byte : typed) {
        const bool escaped = std::exchange(tilde_pending_, false);
        if (escaped && byte == '.') {
            scan.disconnect = true;
            break;
        }
        if (escaped && byte == 'B' && breaks_ == Breaks::Allowed) {
            scan.break_positions.push_back(scan.bytes.size());
        } else if (!escaped && byte == '~' && at_line_start_) {
            tilde_pending_ = true;
        } else {
            if (escaped && byte != '~') scan.bytes += '~';
            scan.bytes += byte;
            at_line_start_ = byte == '\r' || byte == '\n';
        }
    }
    return scan;
}

}  // namespace brisvane::cli

/*
 * Decodes a file's Base64 text as it arrives, holding back up to three digits until the next piece
 * completes their group of four.
 */
#include "images/incoming_file.hpp"

#include "brisvane/base/encoding.hpp"

namespace brisvane::term {

bool IncomingFile::add(std::string_view base64) {
    constexpr std::size_t GROUP = 4;
    undecoded_ += base64;
    std::string_view groups = std::string_view(undecoded_).substr(0, undecoded_.size() / GROUP * GROUP);
    const std::size_t taken = groups.size();
    while (!groups.empty()) {
        // A padded group ends a run of its own: in `QQ==QUJD` the `=` at 2 gives a length of (2 /
        // 4 + 1) * 4 = 4, and `QUJD` is decoded in the next round.
        const std::size_t padding = groups.find('=');
        const std::size_t length =
            padding == std::string_view::npos ? groups.size() : (padding / GROUP + 1) * GROUP;
        if (!decode(groups.substr(0, length))) return false;
        groups.remove_prefix(length);
    }
    undecoded_.erase(0, taken);
    return true;
}

std::optional<Bytes> IncomingFile::finish() {
    if (!decode(undecoded_)) return std::nullopt;
    return std::move(bytes_);
}

bool IncomingFile::decode(std::string_view groups) {
    const auto more = base64_decode(groups);
    if (!more || bytes_.size() + more->size() > max_bytes_) return false;
    append(bytes_, *more);
    return true;
}

}  // namespace brisvane::term

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "brisvane/base/bytes.hpp"
#include "images/layout.hpp"

namespace brisvane::term {

/// A picture file while it arrives as Base64. It is decoded piece by piece, so no one chunk pays for all of
/// it.
class IncomingFile {
public:
    IncomingFile(RequestedSize size, std::uint64_t max_bytes) : size_(size), max_bytes_(max_bytes) {}

    [[nodiscard]] const RequestedSize& requested_size() const { return size_; }

    /// False once the text is invalid or the file too large. Padding may come after any part of the file.
    [[nodiscard]] bool add(std::string_view base64);
    std::optional<Bytes> finish();

private:
    bool decode(std::string_view groups);

    RequestedSize size_;
    std::uint64_t max_bytes_;
    Bytes bytes_;
    /// Between calls, less than one group of four digits.
    std::string undecoded_;
};

}  // namespace brisvane::term

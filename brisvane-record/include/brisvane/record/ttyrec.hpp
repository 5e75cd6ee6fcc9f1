#pragma once

// A ttyrec file is a series of records: seconds, microseconds and length as little-endian 32-bit numbers,
// then that much of a terminal's output.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "brisvane/base/bytes.hpp"
#include "brisvane/base/io_error.hpp"
#include "brisvane/base/path.hpp"

namespace brisvane::record {

inline constexpr std::uint32_t MAX_RECORD_BYTES = 16U << 20;

struct WindowSize {
    std::uint16_t columns = 0;
    std::uint16_t rows = 0;

    bool operator==(const WindowSize&) const = default;
};

/// The records for one piece of output: none for an empty piece, several for a huge one.
Bytes encode_ttyrec_output(ByteView output, std::chrono::system_clock::time_point time);

/// The record that tells a player the size of the window.
Bytes encode_ttyrec_resize(WindowSize size, std::chrono::system_clock::time_point time);

/// The size, if the record's data is exactly such a report of at most 1000 columns and 500 rows.
std::optional<WindowSize> parse_resize_report(ByteView data);

/// Where a recording breaks off. An offset is that of the record's header.
struct RecordingDamage {
    struct ReadFailed {
        IoError error;
    };
    struct Truncated {
        std::uint64_t offset;
    };
    struct RecordTooLarge {
        std::uint64_t offset;
        std::uint32_t length;
    };

    std::variant<ReadFailed, Truncated, RecordTooLarge> value;
};

std::string describe(const RecordingDamage& damage);

struct TtyrecRecord {
    /// Since 1970, as recorded: it may go backwards.
    std::chrono::microseconds time;
    /// Valid until the next record is read.
    ByteView data;
};

/// Reads a recording of any length, one record at a time.
class TtyrecReader {
public:
    /// Fills the buffer, or less of it at the end, and tells how much.
    using Source = std::move_only_function<IoResult<std::size_t>(MutableByteView)>;

    explicit TtyrecReader(Source source) : source_(std::move(source)) {}
    /// Reads a regular file.
    static IoResult<TtyrecReader> open(const Path& path);
    /// Reads whatever the path opens but a folder: a pipe or a device too, which may never end.
    static IoResult<TtyrecReader> open_stream(const Path& path);

    /// The next record; nothing at the end of the recording.
    Result<std::optional<TtyrecRecord>, RecordingDamage> next();

private:
    /// The next `count` bytes, or as many as are left, without taking them.
    Result<ByteView, RecordingDamage> peek(std::size_t count);

    Source source_;
    Bytes buffer_;
    /// How much of the buffer has been taken, and how much of the recording.
    std::size_t taken_ = 0;
    std::uint64_t offset_ = 0;
};

}  // namespace brisvane::record

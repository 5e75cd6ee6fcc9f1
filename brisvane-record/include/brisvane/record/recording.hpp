#pragma once

#include <vector>

#include "brisvane/record/ttyrec.hpp"

namespace brisvane::record {

inline constexpr std::uint64_t MAX_RECORDING_BYTES = 256U << 20;
inline constexpr std::size_t MAX_RECORDS = 4'000'000;

/// Why a recording cannot be played.
struct RecordingError {
    struct TooLarge {};
    struct TooManyRecords {};
    struct NoRecording {};

    std::variant<IoError, TooLarge, TooManyRecords, NoRecording, RecordingDamage> value;
};

std::string describe(const RecordingError& error);

/// A whole recording in memory.
struct TtyrecRecording {
    struct Frame {
        /// Since the first record; never less than the frame before.
        std::chrono::microseconds time;
        std::uint32_t start;
        std::uint32_t end;
    };

    Bytes data;
    std::vector<Frame> frames;
    /// Set when the file could be read only up to here.
    std::optional<RecordingDamage> damage;

    [[nodiscard]] ByteView frame_data(std::size_t index) const {
        return ByteView(data).subspan(frames[index].start, frames[index].end - frames[index].start);
    }
};

/// Loads a recording of at least one record. A damaged one loads up to the damage.
Result<TtyrecRecording, RecordingError> load_ttyrec(const Path& path);
Result<TtyrecRecording, RecordingError> load_ttyrec(TtyrecReader reader);

/// When each frame is due, with every pause cut to `idle_limit`. The last entry is the playback's length.
std::vector<std::chrono::microseconds> playback_schedule(const TtyrecRecording& recording,
                                                         std::optional<std::chrono::microseconds> idle_limit);

}  // namespace brisvane::record

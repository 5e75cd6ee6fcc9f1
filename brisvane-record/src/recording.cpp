/*
 * Reads a whole recording into one block of bytes, with a list of frames that hold offsets into
 * it, and works out when to show them. Loading turns the recorded clock, which may jump back, into
 * times since the first record that never fall. The schedule builds on that order to shorten
 * pauses. Damage met along the way is kept beside the frames already read, so playback can go on
 * up to that point.
 */
#include "brisvane/record/recording.hpp"

#include <algorithm>

#include <fmt/core.h>

#include "brisvane/base/match.hpp"
#include "brisvane/platform/file_system.hpp"

namespace brisvane::record {

using std::chrono::microseconds;

// An IoError is worded as a ReadFailed, so failing to open a file and failing in the middle of it
// read alike.
std::string describe(const RecordingError& error) {
    return match(
        error.value,
        [](const IoError& e) { return describe(RecordingDamage{RecordingDamage::ReadFailed{e}}); },
        [](RecordingError::TooLarge) {
            return fmt::format("the recording is larger than {} MiB", MAX_RECORDING_BYTES >> 20);
        },
        [](RecordingError::TooManyRecords) {
            return fmt::format("the recording has more than {} records", MAX_RECORDS);
        },
        [](RecordingError::NoRecording) -> std::string { return "the file holds no recording"; },
        [](const RecordingDamage& damage) { return describe(damage); });
}

Result<TtyrecRecording, RecordingError> load_ttyrec(const Path& path) {
    // Refuses an oversized file before any of it is read. If the size cannot be had, nothing is
    // decided here and open() gives the reason.
    if (const auto file = platform::metadata(path); file && file->size > MAX_RECORDING_BYTES) {
        return fail(RecordingError{RecordingError::TooLarge{}});
    }
    auto reader = TtyrecReader::open(path);
    if (!reader) return fail(RecordingError{reader.error()});
    return load_ttyrec(std::move(*reader));
}

Result<TtyrecRecording, RecordingError> load_ttyrec(TtyrecReader reader) {
    TtyrecRecording recording;
    microseconds first{};
    microseconds elapsed{};
    for (;;) {
        const auto next = reader.next();
        if (!next) recording.damage = next.error();
        if (!next || !*next) break;
        // Its data is valid only until the next call of next(), so it is copied into the recording
        // within this round.
        const TtyrecRecord& record = **next;
        // Tested only when a further record has arrived, so a recording of exactly MAX_RECORDS
        // still loads.
        if (recording.frames.size() == MAX_RECORDS)
            return fail(RecordingError{RecordingError::TooManyRecords{}});
        // The file may have grown since its size was checked.
        if (recording.data.size() + record.data.size() > MAX_RECORDING_BYTES) {
            return fail(RecordingError{RecordingError::TooLarge{}});
        }
        if (recording.frames.empty()) first = record.time;
        // Recorded times of 10, 12, 11 and 15 s give 0, 2, 2 and 5 s: a clock that goes back holds
        // the frame at the time reached so far.
        elapsed = std::max(elapsed, record.time - first);
        // The total is at most 256 MiB, or 2^28, so both offsets fit 32 bits.
        const auto start = static_cast<std::uint32_t>(recording.data.size());
        append(recording.data, record.data);
        recording.frames.push_back({elapsed, start, static_cast<std::uint32_t>(recording.data.size())});
    }
    // With at least one frame, damage is no failure and travels inside the result. Without any, it
    // becomes the error itself.
    if (!recording.frames.empty()) return recording;
    if (recording.damage) return fail(RecordingError{*recording.damage});
    return fail(RecordingError{RecordingError::NoRecording{}});
}

std::vector<microseconds> playback_schedule(const TtyrecRecording& recording,
                                            std::optional<microseconds> idle_limit) {
    std::vector<microseconds> schedule;
    schedule.reserve(recording.frames.size());
    microseconds previous{};
    microseconds due{};
    for (const auto& frame : recording.frames) {
        // Frames at 0, 2, 10 and 11 s with a limit of 3 s are due at 0, 2, 5 and 6 s. Without a
        // limit the maximum lets each pause through whole. No pause is negative, because frame
        // times never fall.
        due += std::min(frame.time - previous, idle_limit.value_or(microseconds::max()));
        // Holds the recorded time, not the shortened one, or each cut would be added to the next
        // pause again.
        previous = frame.time;
        schedule.push_back(due);
    }
    return schedule;
}

}  // namespace brisvane::record

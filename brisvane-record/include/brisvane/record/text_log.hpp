#pragma once

#include <cstdint>
#include <string>

#include "brisvane/base/bytes.hpp"
#include "brisvane/platform/local_time.hpp"

namespace brisvane::record {

/// Turns a terminal's output into readable lines: escape sequences and controls other than TAB and LF are
/// dropped. Where the output is cut into pieces makes no difference.
class TextLogWriter {
public:
    /// With `time_stamps`, each line begins with the time of the piece in which it began.
    explicit TextLogWriter(bool time_stamps) : time_stamps_(time_stamps) {}

    /// The log's text for one piece of output, which arrived at `time`.
    std::string filter(ByteView output, const platform::LocalTime& time);

private:
    enum class State : std::uint8_t {
        Ground,
        Escape,
        EscapeIntermediate,
        ControlSequence,
        DeviceControlEntry,
        DeviceControlParameter,
        DeviceControlIntermediate,
        DeviceControlPassthrough,
        OperatingSystemCommand,
        /// A string that only ESC, CAN or SUB ends.
        Ignore,
    };
    struct Piece;

    static State after(State state, std::uint8_t byte);
    void write_text(std::string_view text, bool more_may_follow, Piece& piece);
    void write(char32_t character, Piece& piece);

    bool time_stamps_;
    bool at_line_start_ = true;
    State state_ = State::Ground;
    /// The start of a character that the last piece left unfinished.
    std::string pending_;
};

}  // namespace brisvane::record

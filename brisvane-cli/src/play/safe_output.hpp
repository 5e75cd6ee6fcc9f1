#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace brisvane::cli {

/// Filters a terminal's output, cut anywhere, down to text and the sequences that only change the display.
/// Nothing that comes out makes a terminal answer, or reach beyond its window and title.
class SafeOutput {
public:
    /// Appends what may be shown of the chunk.
    void feed(std::string_view chunk, std::string& output);

    /// Appends what puts the terminal back in order. An unfinished character or sequence is dropped.
    void finish(std::string& output) const;

private:
    enum class State : std::uint8_t {
        Ground,
        Escape,
        Csi,
        Osc,
        /// In a string that only ST ends.
        Skip,
        /// In an operating-system command that grew too long.
        SkipOsc,
    };

    void enter(State state);
    void ground(std::string_view text, bool escape_follows, std::string& output);
    void take_sequence_byte(char byte, std::string& output);
    void take_string_byte(char byte, std::string& output);
    State end_escape(char final_byte, std::string& output);
    void end_control_sequence(char final_byte, std::string& output);
    void set_private_modes(std::span<const unsigned> modes, char final_byte, std::string& output);

    State state_ = State::Ground;
    /// What has come of the current sequence after its introducer.
    std::string sequence_;
    /// The start of a character that the last chunk cut off.
    std::string pending_;
    bool alternate_screen_ = false;
    bool line_drawing_ = false;
};

}  // namespace brisvane::cli

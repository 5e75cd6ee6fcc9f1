#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brisvane::term {

/// The numbers of a control sequence. One that is left out is 0, and one that is too large is 65535.
class Parameters {
public:
    /// Further ones are dropped.
    static constexpr std::size_t MAX_COUNT = 32;

    /// At least 1.
    [[nodiscard]] std::size_t size() const { return size_ < MAX_COUNT ? size_ : MAX_COUNT; }
    [[nodiscard]] int operator[](std::size_t index) const { return index < size() ? values_[index] : 0; }
    /// A count or a place, for which 0 means 1.
    [[nodiscard]] int at_least_one(std::size_t index) const {
        return (*this)[index] == 0 ? 1 : values_[index];
    }
    /// Whether a colon joins this number to the one before it.
    [[nodiscard]] bool is_joined(std::size_t index) const {
        return index < size() && (joined_ >> index & 1) != 0;
    }

    /// A bit for each number, by its place, set where `is_joined`.
    [[nodiscard]] std::uint64_t joined() const { return joined_; }

    [[nodiscard]] const std::uint16_t* begin() const { return values_.data(); }
    [[nodiscard]] const std::uint16_t* end() const { return values_.data() + size(); }

    void clear();
    /// Takes the digits and separators that begin `text` into the numbers, and returns how many bytes they
    /// are. A colon joins the next number to the one before.
    std::size_t read(std::string_view text);
    /// As `clear` and then `read`, for numbers that come whole, as nearly all do: those from `at` on, up to
    /// `end` at most. Returns where they end.
    const char* assign(const char* at, const char* end) { return read(at, end, 1, 0, 0); }

private:
    [[gnu::always_inline]] const char* read(const char* at, const char* end, std::size_t size,
                                            std::uint64_t joined, unsigned value);

    /// The last place takes the digits of the numbers that are dropped.
    std::array<std::uint16_t, MAX_COUNT + 1> values_{};
    std::size_t size_ = 1;
    /// A bit for each place, as `joined` gives them.
    std::uint32_t joined_ = 0;
    static_assert(MAX_COUNT == 32, "a bit of `joined_` for each place");
};

/// `ESC [`, an optional marker (one of `<=>?`), parameters, an optional intermediate and the final character.
struct ControlSequence {
    char marker = 0;
    char intermediate = 0;
    char final = 0;
    Parameters parameters;
};

/// What the parser finds in its input.
class ParserListener {
public:
    virtual ~ParserListener() = default;

    /// Printable ASCII only.
    virtual void print_ascii(std::string_view text) = 0;
    /// Any characters but controls.
    virtual void print(std::u32string_view text) = 0;
    /// A C0 control.
    virtual void execute(char control) = 0;
    /// `intermediate` is 0 when the sequence has none.
    virtual void escape(char intermediate, char final) = 0;
    virtual void control_sequence(const ControlSequence& sequence) = 0;

    /// An operating system command comes in pieces, since it can be as long as a picture. It holds no C0
    /// controls. One that is cancelled has no end.
    virtual void command_begin() = 0;
    virtual void command_text(std::string_view piece) = 0;
    virtual void command_end(std::string_view terminator) = 0;

    /// Something other than text came and was dropped: a malformed sequence, one that CAN or SUB cancelled, a
    /// string that is skipped, or a C1 control among the text.
    virtual void discard() = 0;
};

/// Splits UTF-8 into text, controls and ECMA-48 sequences, without knowing what any of them means. Malformed
/// sequences, C1 controls and the DCS, SOS, PM and APC strings are skipped. Its memory is constant.
class Parser {
public:
    /// `Listener` is a `ParserListener`. What nearly every byte leads to, text and control sequences, is
    /// handed to it by its own type, so that a final one's calls are made directly.
    template <typename Listener>
    void feed(std::string_view input, Listener& listener);

private:
    enum class State : std::uint8_t {
        Ground,
        /// `partial_` holds the first bytes of a character.
        Character,
        Escape,
        SequenceStart,
        Sequence,
        Command,
        /// After an ESC in a command, which ends well only if a backslash follows.
        CommandEscape,
        SkippedString,
    };

    // Each takes what belongs to its state from a non-empty input, and returns the rest.
    template <typename Listener>
    std::string_view step(std::string_view input, Listener& listener);
    template <typename Listener>
    std::string_view read_ground(std::string_view input, Listener& listener);
    /// Inlined into the ground loop, which would otherwise make a call for each word of text beyond ASCII.
    [[gnu::always_inline]] std::string_view read_text(std::string_view input, ParserListener& listener);
    /// Text that goes on after its first character, `first`, or that begins with a character that only the
    /// full decoder reads, when `first` is 0.
    [[gnu::noinline]] std::string_view read_longer_text(std::string_view input, char32_t first,
                                                        ParserListener& listener);
    std::string_view complete_character(std::string_view input, ParserListener& listener);
    std::string_view read_escape(std::string_view input, ParserListener& listener);
    std::string_view start_sequence(std::string_view input);
    std::string_view read_sequence(std::string_view input, ParserListener& listener);
    /// A sequence whose `ESC [` came in the ground state, from the byte after them at `at`, which it moves
    /// on. Tells whether the parser is still in the ground state.
    template <typename Listener>
    [[gnu::always_inline]] bool read_control_sequence(const char*& at, const char* end, Listener& listener);
    /// The digits and separators at the start of a sequence without intermediates.
    std::string_view read_parameters(std::string_view input);
    std::string_view read_command(std::string_view input, ParserListener& listener);
    std::string_view end_command(std::string_view input, ParserListener& listener);
    std::string_view skip_string(std::string_view input, ParserListener& listener);

    /// Acts on ESC, CAN or SUB, which ends whatever is under way.
    void interrupt(char byte, ParserListener& listener);
    void take_control(char byte, ParserListener& listener);
    /// Hands over the control sequence that `final` ends, unless it is malformed.
    void finish_sequence(char final, ParserListener& listener);
    void take_intermediate(char byte);

    State state_ = State::Ground;
    ControlSequence sequence_;
    bool malformed_ = false;
    std::string partial_;
};

}  // namespace brisvane::term

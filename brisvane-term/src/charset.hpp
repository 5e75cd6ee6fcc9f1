#pragma once

#include <array>
#include <cstdint>

namespace brisvane::term {

enum class Charset : std::uint8_t { Ascii, British, LineDrawing };

/// The four slots G0 to G3 that can stand in for ASCII, and which of them does.
class Charsets {
public:
    /// Loads a slot with the set that a designating sequence names by its final character.
    void designate(int slot, char name);
    void lock_shift(int slot) { locked_ = next_ = slot; }
    /// Uses a slot for the next character only.
    void single_shift(int slot) { next_ = slot; }

    /// Whether `translate` would change nothing, now or later.
    [[nodiscard]] bool is_plain() const { return next_ == locked_ && slots_[locked_] == Charset::Ascii; }
    /// What the next character of the text stands for.
    char32_t translate(char32_t character);

private:
    std::array<Charset, 4> slots_{};
    int locked_ = 0;
    int next_ = 0;
};

}  // namespace brisvane::term

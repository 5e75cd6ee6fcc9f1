#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brisvane::cli {

/// The answer to a question while it is typed. It may be a secret, so it never moves and is wiped at the end.
class LineEditor {
public:
    static constexpr std::size_t MAX_BYTES = 1024;

    enum class State : std::uint8_t { Editing, Done, Cancelled };

    LineEditor() = default;
    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;
    ~LineEditor();

    /// Takes one key, and gives what shows its effect on the screen; valid until the next call.
    std::string_view press(char32_t key);

    [[nodiscard]] State state() const { return state_; }
    [[nodiscard]] std::string_view line() const { return {buffer_.data(), size_}; }

private:
    std::string_view insert(char32_t character);
    std::string_view erase(std::size_t characters);

    std::array<char, MAX_BYTES> buffer_{};
    std::size_t size_ = 0;
    std::string rub_outs_;
    State state_ = State::Editing;
};

}  // namespace brisvane::cli

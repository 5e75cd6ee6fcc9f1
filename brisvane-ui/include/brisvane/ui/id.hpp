#pragma once

#include <cstdint>
#include <string_view>

namespace brisvane::ui {

/// What makes a widget the same one from frame to frame, within its window.
///
/// Widgets derive theirs from their label and their containers, and equal labels are told apart by
/// their order. Name one yourself only to refer to it: `constexpr Id SEARCH("search")`.
class Id {
public:
    /// No widget.
    constexpr Id() = default;
    constexpr explicit Id(std::string_view name) : value_(Id().with(name).value_) {}

    [[nodiscard]] constexpr Id with(std::string_view name) const {
        std::uint64_t hash = value_ ^ OFFSET;
        for (const char byte : name) hash = (hash ^ static_cast<std::uint8_t>(byte)) * PRIME;
        return from(hash);
    }
    [[nodiscard]] constexpr Id with(std::uint64_t number) const {
        std::uint64_t hash = value_ ^ OFFSET;
        for (int shift = 0; shift < 64; shift += 8) hash = (hash ^ (number >> shift & 0xFF)) * PRIME;
        return from(hash);
    }

    [[nodiscard]] constexpr std::uint64_t value() const { return value_; }
    constexpr explicit operator bool() const { return value_ != 0; }
    bool operator==(const Id&) const = default;

private:
    // FNV-1a.
    static constexpr std::uint64_t OFFSET = 0xCBF29CE484222325;
    static constexpr std::uint64_t PRIME = 0x100000001B3;

    static constexpr Id from(std::uint64_t hash) {
        Id id;
        id.value_ = hash == 0 ? 1 : hash;
        return id;
    }

    std::uint64_t value_ = 0;
};

}  // namespace brisvane::ui

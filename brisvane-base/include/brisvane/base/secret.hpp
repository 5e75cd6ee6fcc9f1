#pragma once

#include <cstddef>
#include <memory>

#include "brisvane/base/bytes.hpp"

namespace brisvane {

/// Overwrites memory with zeros in a way that the optimiser cannot remove.
void wipe(void* memory, std::size_t size);

/// Wipes every block before giving it back, so that a growing container leaves no copies behind.
template <class T>
struct WipingAllocator {
    using value_type = T;

    WipingAllocator() = default;
    template <class U>
    explicit WipingAllocator(const WipingAllocator<U>& /*other*/) {}

    T* allocate(std::size_t count) { return std::allocator<T>().allocate(count); }
    void deallocate(T* block, std::size_t count) {
        wipe(block, count * sizeof(T));
        std::allocator<T>().deallocate(block, count);
    }
    bool operator==(const WipingAllocator&) const = default;
};

/// Key material: bytes that are wiped when they are freed.
using SecretBytes = std::vector<std::uint8_t, WipingAllocator<std::uint8_t>>;

/// A password, passphrase or other answer. It cannot be copied or printed by accident, never lives
/// inside the object (where a move would leave it behind), and is wiped when it is dropped.
class Secret {
public:
    Secret() = default;
    explicit Secret(std::string_view text) { append(text); }
    Secret(Secret&&) = default;
    Secret& operator=(Secret&&) = default;

    [[nodiscard]] Secret clone() const { return Secret(expose()); }

    [[nodiscard]] std::string_view expose() const { return {c_str(), size()}; }
    /// The text with a NUL after it, for C libraries.
    [[nodiscard]] const char* c_str() const { return text_.empty() ? "" : text_.data(); }
    [[nodiscard]] std::size_t size() const { return text_.empty() ? 0 : text_.size() - 1; }
    [[nodiscard]] bool empty() const { return size() == 0; }

    void append(std::string_view text) { replace(size(), 0, text); }
    /// Puts `text` in the place of the `count` bytes at `position`, which must lie within the secret.
    void replace(std::size_t position, std::size_t count, std::string_view text);
    void clear() { *this = Secret(); }

    bool operator==(const Secret& other) const { return expose() == other.expose(); }

private:
    std::vector<char, WipingAllocator<char>> text_;
};

}  // namespace brisvane

#include "brisvane/base/secret.hpp"

#include <cstring>

namespace brisvane {

void wipe(void* memory, std::size_t size) {
    if (size == 0) return;
    std::memset(memory, 0, size);
    // The compiler must assume that this reads the zeros.
    asm volatile("" : : "r"(memory) : "memory");
}

void Secret::replace(std::size_t position, std::size_t count, std::string_view text) {
    // Building a new block wipes the old one, with whatever was deleted from it.
    const std::string_view old = expose();
    decltype(text_) changed;
    changed.reserve(old.size() - count + text.size() + 1);
    for (const std::string_view piece : {old.substr(0, position), text, old.substr(position + count)}) {
        changed.insert(changed.end(), piece.begin(), piece.end());
    }
    changed.push_back('\0');
    text_ = std::move(changed);
}

}  // namespace brisvane

#pragma once

#include <memory>

#include "brisvane/base/bytes.hpp"
#include "brisvane/ui/geometry.hpp"

namespace brisvane::ui::detail {

inline constexpr std::size_t BYTES_PER_PIXEL = 4;

inline std::size_t byte_count(PixelSize size) {
    return static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * BYTES_PER_PIXEL;
}

/// RGBA pixels in main memory. Each window's presenter makes its own copy on the graphics card.
struct Bitmap {
    PixelSize size;
    ByteView rgba;
    std::shared_ptr<const void> owner;
    /// No two contents of any bitmaps share a version.
    std::uint64_t version = next_version();

    static std::uint64_t next_version();
};

}  // namespace brisvane::ui::detail
